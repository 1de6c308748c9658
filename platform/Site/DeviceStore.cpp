#include "Site/DeviceStore.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace Site {
namespace DeviceStore {

namespace {

// "DWDS" and the layout's version; a file of another version is read as damaged.
constexpr quint32 kMagic = 0x44574453;
constexpr quint32 kVersion = 1;

// One function per record serves both ways: the archive writes or reads each field in turn.
class CWriter {
public:
    explicit CWriter(QDataStream& out) : m_out(out) {}
    static constexpr bool kReading = false;
    void Field(int& v) { m_out << qint32(v); }
    void Field(bool& v) { m_out << v; }
    void Field(std::string& v) { m_out << QByteArray::fromStdString(v); }
    template <class T> void Count(T& items) { m_out << quint32(items.size()); }
    QDataStream& m_out;
};

class CReader {
public:
    explicit CReader(QDataStream& in) : m_in(in) {}
    static constexpr bool kReading = true;
    void Field(int& v)
    {
        qint32 x = 0;
        m_in >> x;
        v = x;
    }
    void Field(bool& v) { m_in >> v; }
    void Field(std::string& v)
    {
        QByteArray bytes;
        m_in >> bytes;
        v = bytes.toStdString();
    }
    quint32 ReadCount()
    {
        quint32 n = 0;
        m_in >> n;
        // A count past what is left of the file is damage, not an allocation to make.
        if (m_in.status() != QDataStream::Ok || n > static_cast<quint32>(m_in.device()->bytesAvailable()))
            m_in.setStatus(QDataStream::ReadCorruptData);
        return m_in.status() == QDataStream::Ok ? n : 0;
    }
    QDataStream& m_in;
};

template <class A> void Item(A& a, int& v)
{
    a.Field(v);
}
template <class A> void Item(A& a, bool& v)
{
    a.Field(v);
}
template <class A> void Item(A& a, std::string& v)
{
    a.Field(v);
}
template <class A, class T, size_t N> void Item(A& a, std::array<T, N>& v)
{
    for (T& x : v)
        Item(a, x);
}
template <class A, class F, class S> void Item(A& a, std::pair<F, S>& v)
{
    Item(a, v.first);
    Item(a, v.second);
}
template <class A, class T> void Item(A& a, std::vector<T>& v)
{
    if constexpr (A::kReading) {
        const quint32 n = a.ReadCount();
        v.clear();
        for (quint32 i = 0; i < n && a.m_in.status() == QDataStream::Ok; ++i) {
            T x{};
            Item(a, x);
            v.push_back(std::move(x));
        }
    } else {
        a.Count(v);
        for (T& x : v)
            Item(a, x);
    }
}
template <class A, class K, class V> void Item(A& a, std::map<K, V>& v)
{
    if constexpr (A::kReading) {
        const quint32 n = a.ReadCount();
        v.clear();
        for (quint32 i = 0; i < n && a.m_in.status() == QDataStream::Ok; ++i) {
            K key{};
            V value{};
            Item(a, key);
            Item(a, value);
            v[key] = std::move(value);
        }
    } else {
        a.Count(v);
        for (auto& entry : v) {
            K key = entry.first;
            Item(a, key);
            Item(a, entry.second);
        }
    }
}
// A record: its own fields (found where the archive is, when the record is read or written).
template <class A, class T> void Item(A& a, T& v)
{
    Visit(a, v);
}

template <class A> void Visit(A& a, CardRecord& v)
{
    Item(a, v.id);
    Item(a, v.cardNo);
    Item(a, v.attributes);
}
template <class A> void Visit(A& a, FaceRecord& v)
{
    Item(a, v.type);
    Item(a, v.data1);
    Item(a, v.data2);
    Item(a, v.path1);
    Item(a, v.path2);
}
template <class A> void Visit(A& a, AdvancedState::CardPassword& v)
{
    Item(a, v.cardNo);
    Item(a, v.isValid);
    Item(a, v.password);
}
template <class A> void Visit(A& a, AdvancedState::WiegandRule& v)
{
    Item(a, v.name);
    Item(a, v.totalLength);
    Item(a, v.checks);
    Item(a, v.items);
}
template <class A> void Visit(A& a, AdvancedState::CrossReader& v)
{
    Item(a, v.enabled);
    Item(a, v.number);
    Item(a, v.next);
}
template <class A> void Visit(A& a, AdvancedState::CrossDevice& v)
{
    Item(a, v.guid);
    Item(a, v.code);
    Item(a, v.readers);
}
template <class A> void Visit(A& a, AdvancedState::CrossAntiBack& v)
{
    Item(a, v.enabled);
    Item(a, v.sectorId);
    Item(a, v.server);
    Item(a, v.rule);
    Item(a, v.firstReaderNo);
    Item(a, v.firstReaderText);
    Item(a, v.devices);
    Item(a, v.previous);
}
template <class A> void Visit(A& a, AdvancedState::RolePeriod& v)
{
    Item(a, v.roleId);
    Item(a, v.begin);
    Item(a, v.end);
}
template <class A> void Visit(A& a, AdvancedState::RoleParam& v)
{
    Item(a, v.id);
    Item(a, v.memberNum);
    Item(a, v.swipeNo);
}
template <class A> void Visit(A& a, AdvancedState::RoleTeam& v)
{
    Item(a, v.planIndex);
    Item(a, v.offline);
    Item(a, v.roles);
}
template <class A> void Visit(A& a, AdvancedState::DoorVerify& v)
{
    Item(a, v.enabled);
    Item(a, v.swipeTimeout);
    Item(a, v.teams);
}
template <class A> void Visit(A& a, AdvancedState& v)
{
    Item(a, v.doorPeriods);
    Item(a, v.readerPlans);
    Item(a, v.antiPassbackEnabled);
    Item(a, v.antiPassbackFirstReader);
    Item(a, v.antiPassbackPaths);
    Item(a, v.interlockEnabled);
    Item(a, v.interlockGroups);
    Item(a, v.phoneWhiteList);
    Item(a, v.hasWiegandRule);
    Item(a, v.wiegandRule);
    Item(a, v.cardPasswordCheck);
    Item(a, v.cardPasswords);
    Item(a, v.hasCrossAntiBack);
    Item(a, v.crossAntiBack);
    Item(a, v.clearedPassageRecords);
    Item(a, v.passageRecordClears);
    Item(a, v.firstCardDoors);
    Item(a, v.hasMultiAuth);
    Item(a, v.rolePeriods);
    Item(a, v.doorVerify);
    Item(a, v.floorRelays);
    Item(a, v.parameters);
    Item(a, v.abilities);
}
template <class A> void Visit(A& a, AccessState& v)
{
    Item(a, v.cards);
    Item(a, v.fingers);
    Item(a, v.faces);
    Item(a, v.weekSchedules);
    Item(a, v.holidaySchedules);
    Item(a, v.holidayGroups);
    Item(a, v.planTemplates);
    Item(a, v.controls);
    Item(a, v.advanced);
    Item(a, v.cardIssueMode);
}

QByteArray Check(const QByteArray& body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256);
}

} // namespace

std::string FileOf(const std::string& folder, const std::string& guid)
{
    // The GUID's letters and digits only: a name that stays inside the folder.
    std::string name;
    for (char c : guid) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')
            name += c;
    }
    return folder + (folder.empty() || folder.back() == '/' ? "" : "/") + "site-device-" + name;
}

bool Save(const std::string& path, const AccessState& state, std::string& reason)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        out << kMagic << kVersion;
        CWriter writer(out);
        AccessState copy = state;
        Visit(writer, copy);
    }
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(body) != body.size() || file.write(Check(body)) != 32 || !file.commit()) {
        reason = "cannot write " + path + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}

bool Load(const std::string& path, AccessState& state, std::string& reason)
{
    state = AccessState();
    QFile file(QString::fromStdString(path));
    if (!file.exists()) {
        reason = "the device file " + path + " is missing";
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        reason = "cannot read the device file " + path + ": " + file.errorString().toStdString();
        return false;
    }
    const QByteArray all = file.readAll();
    const QByteArray body = all.left(all.size() - 32);
    if (all.size() < 40 || all.right(32) != Check(body)) {
        reason = "the device file " + path + " is damaged";
        return false;
    }
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 magic = 0, version = 0;
    in >> magic >> version;
    AccessState read;
    CReader reader(in);
    if (magic == kMagic && version == kVersion)
        Visit(reader, read);
    if (magic != kMagic || version != kVersion || in.status() != QDataStream::Ok || !in.atEnd()) {
        reason = "the device file " + path + " is damaged";
        return false;
    }
    state = std::move(read);
    return true;
}

} // namespace DeviceStore
} // namespace Site
