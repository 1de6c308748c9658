#include "Site/DeviceStore.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>

namespace Site {
namespace DeviceStore {

namespace {

// "DWDS" and the layout's version; a file of an unknown version is read as damaged. Version 2
// added the face blacklist and the renamed doors and readers; a version 1 file reads without.
// Version 3 added the number of the last journal record the file holds.
constexpr quint32 kMagic = 0x44574453;
constexpr quint32 kVersion = 3;
// "DWDJ": the head of each journal record.
constexpr quint32 kJournalMagic = 0x4457444a;

// One function per record serves both ways: the archive writes or reads each field in turn.
class CWriter {
public:
    explicit CWriter(QDataStream& out) : m_out(out) {}
    static constexpr bool kReading = false;
    quint32 version = kVersion;
    void Field(int& v) { m_out << qint32(v); }
    void Field(bool& v) { m_out << v; }
    void Field(std::string& v) { m_out << QByteArray::fromStdString(v); }
    template <class T> void Count(T& items) { m_out << quint32(items.size()); }
    QDataStream& m_out;
};

class CReader {
public:
    CReader(QDataStream& in, quint32 fileVersion) : version(fileVersion), m_in(in) {}
    static constexpr bool kReading = true;
    quint32 version;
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
template <class A> void Visit(A& a, BlacklistEntry& v)
{
    Item(a, v.cardNo);
    Item(a, v.name);
    Item(a, v.sex);
    Item(a, v.picture);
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
    if (a.version >= 2) {
        Item(a, v.blacklist);
        Item(a, v.nodeNames);
    }
}

QByteArray Check(const QByteArray& body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256);
}

// The lists a download document replaces whole, by their AccessTouch bits in this order.
constexpr std::array<unsigned, 4> kListBits = {AccessTouch::kWeekSchedules, AccessTouch::kHolidaySchedules,
                                               AccessTouch::kHolidayGroups, AccessTouch::kPlanTemplates};
std::array<std::pair<unsigned, std::vector<Attributes>*>, 4> ListsOf(AccessState& s)
{
    return {{{kListBits[0], &s.weekSchedules},
             {kListBits[1], &s.holidaySchedules},
             {kListBits[2], &s.holidayGroups},
             {kListBits[3], &s.planTemplates}}};
}

// An entry of a journal record: whether the card number has one in that map now, and its value.
template <class V> void WriteEntry(CWriter& writer, std::map<std::string, V>& map, const std::string& cardNo)
{
    const auto it = map.find(cardNo);
    bool present = it != map.end();
    Item(writer, present);
    if (present)
        Item(writer, it->second);
}

template <class V> void ReadEntry(CReader& reader, std::optional<V>& value)
{
    bool present = false;
    Item(reader, present);
    value.reset();
    if (present) {
        value.emplace();
        Item(reader, *value);
    }
}

// One journal record read back, applied to a state only once it has read whole.
struct JournalChange {
    struct Entry {
        std::string cardNo;
        std::optional<CardRecord> card;
        std::optional<std::array<std::string, 10>> fingers;
        std::optional<FaceRecord> face;
    };
    bool cleared = false;
    quint32 lists = 0;
    std::array<std::vector<Attributes>, 4> listValues;
    std::vector<Entry> entries;

    template <class V> static void Put(std::map<std::string, V>& map, const std::string& key, std::optional<V>& value)
    {
        if (value)
            map[key] = std::move(*value);
        else
            map.erase(key);
    }
    void ApplyTo(AccessState& s)
    {
        if (cleared) {
            s.cards.clear();
            s.fingers.clear();
            s.faces.clear();
        }
        const auto targets = ListsOf(s);
        for (size_t i = 0; i < targets.size(); ++i) {
            if (lists & targets[i].first)
                targets[i].second->swap(listValues[i]);
        }
        for (Entry& e : entries) {
            Put(s.cards, e.cardNo, e.card);
            Put(s.fingers, e.cardNo, e.fingers);
            Put(s.faces, e.cardNo, e.face);
        }
    }
};

// The error every write of the device files fails with (Testing::FailWrites); 0 none.
std::atomic<int> g_writeFault{0};

// The folder's list of device files written once: one file name a line.
constexpr const char* kWrittenFile = "site-state-files";

QString FolderOf(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : path.left(slash);
}

QString NameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

std::set<QString> ReadWritten(const QString& folder)
{
    std::set<QString> names;
    QFile file(folder + QLatin1Char('/') + QLatin1String(kWrittenFile));
    if (!file.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("site-device-"))
            names.insert(QString::fromLatin1(line));
    }
    return names;
}

bool WriteWritten(const QString& folder, const std::set<QString>& names)
{
    if (g_writeFault.load() != 0)
        return false;
    QByteArray text;
    for (const QString& name : names)
        text += name.toLatin1() + '\n';
    QSaveFile file(folder + QLatin1Char('/') + QLatin1String(kWrittenFile));
    return file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           file.write(text) == text.size() && file.commit();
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

bool Save(const std::string& path, const AccessState& state, uint64_t journaled, std::string& reason)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        out << kMagic << kVersion;
        CWriter writer(out);
        // The writer only reads the fields it is handed (one walk serves reading and writing,
        // hence the non-const form): a copy of a large device's state would double its memory
        // for the write.
        Visit(writer, const_cast<AccessState&>(state));
        out << quint64(journaled);
    }
    if (const int fault = g_writeFault.load()) {
        reason = "cannot write " + path + ": " + std::strerror(fault);
        return false;
    }
    const QString name = QString::fromStdString(path);
    const bool first = !QFile::exists(name);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(body) != body.size() || file.write(Check(body)) != 32 || !file.commit()) {
        reason = "cannot write " + path + ": " + file.errorString().toStdString();
        return false;
    }
    // Noted after the file: a kill in between leaves a file that WrittenFiles notes at the next
    // start, never a note of a file that was not written.
    if (first) {
        std::set<QString> names = ReadWritten(FolderOf(name));
        if (names.insert(NameOf(name)).second && !WriteWritten(FolderOf(name), names)) {
            reason = "cannot note " + path + " in the folder's list of device files";
            return false;
        }
    }
    return true;
}

std::set<std::string> WrittenFiles(const std::string& folder)
{
    const QString dir = QString::fromStdString(folder);
    std::set<QString> names = ReadWritten(dir);
    const size_t noted = names.size();
    for (const QString& name : QDir(dir).entryList({QStringLiteral("site-device-*")}, QDir::Files)) {
        if (!name.contains(QLatin1Char('.'))) // not a temporary file of a killed write
            names.insert(name);
    }
    if (names.size() != noted)
        WriteWritten(dir, names);
    std::set<std::string> paths;
    for (const QString& name : names)
        paths.insert(FileOf(folder, name.mid(static_cast<int>(std::strlen("site-device-"))).toStdString()));
    return paths;
}

bool Load(const std::string& path, AccessState& state, uint64_t& journaled, std::string& reason)
{
    state = AccessState();
    journaled = 0;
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
    CReader reader(in, version);
    const bool known = magic == kMagic && version >= 1 && version <= kVersion;
    quint64 number = 0;
    if (known) {
        Visit(reader, read);
        if (version >= 3)
            in >> number;
    }
    if (!known || in.status() != QDataStream::Ok || !in.atEnd()) {
        reason = "the device file " + path + " is damaged";
        return false;
    }
    state = std::move(read);
    journaled = number;
    return true;
}

std::string JournalOf(const std::string& path)
{
    // A name with a dot: not a device file (WrittenFiles).
    return path + ".journal";
}

bool AppendJournal(const std::string& journal, uint64_t number, const AccessState& state, const AccessTouch& touch,
                   int64_t& bytes, std::string& reason)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        out << kJournalMagic << kVersion << quint64(number);
        CWriter writer(out);
        // The writer only reads the fields it is handed (see Save).
        auto& s = const_cast<AccessState&>(state);
        bool cleared = touch.cleared;
        Item(writer, cleared);
        out << quint32(touch.lists);
        for (const auto& list : ListsOf(s)) {
            if (touch.lists & list.first)
                Item(writer, *list.second);
        }
        out << quint32(touch.cards.size());
        for (const std::string& touched : touch.cards) {
            std::string cardNo = touched;
            Item(writer, cardNo);
            WriteEntry(writer, s.cards, cardNo);
            WriteEntry(writer, s.fingers, cardNo);
            WriteEntry(writer, s.faces, cardNo);
        }
    }
    QByteArray record;
    {
        QDataStream head(&record, QIODevice::WriteOnly);
        head << quint32(body.size());
    }
    record += body;
    record += Check(body);
    // One write of the whole record: a kill leaves it whole or a tail that does not read. A write
    // that fails part way is taken back, so that the next records still follow whole ones.
    const int fault = g_writeFault.load();
    const int fd =
        fault != 0 ? -1
                   : ::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    struct stat before {};
    const bool sized = fd >= 0 && ::fstat(fd, &before) == 0;
    bool ok = sized && ::write(fd, record.constData(), static_cast<size_t>(record.size())) == record.size();
    const int error = fault != 0 ? fault : errno;
    const bool takenBack = !sized || ok || ::ftruncate(fd, before.st_size) == 0;
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    if (!ok) {
        reason = "cannot append to " + journal + ": " + std::strerror(error) +
                 (takenBack ? "" : " (the part written stays; a start reads the records before it)");
        return false;
    }
    bytes = record.size();
    return true;
}

namespace {

// Cuts the journal to its first size bytes; false with errno set.
bool Cut(const std::string& journal, qint64 size)
{
    if (const int fault = g_writeFault.load()) {
        errno = fault;
        return false;
    }
    return ::truncate(journal.c_str(), size) == 0;
}

} // namespace

bool ClearJournal(const std::string& journal, std::string& reason)
{
    if (Cut(journal, 0) || errno == ENOENT)
        return true;
    reason = "cannot empty " + journal + ": " + std::strerror(errno);
    return false;
}

bool ReplayJournal(const std::string& journal, uint64_t after, AccessState& state, JournalRead& read,
                   std::string& reason)
{
    read = JournalRead();
    QFile file(QString::fromStdString(journal));
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        reason = "cannot read the device journal " + journal + ": " + file.errorString().toStdString();
        return false;
    }
    const QByteArray all = file.readAll();
    file.close();
    qint64 at = 0;
    while (at + 4 + 32 <= all.size()) {
        quint32 size = 0;
        {
            QDataStream head(all.mid(static_cast<int>(at), 4));
            head >> size;
        }
        if (size > static_cast<quint64>(all.size() - at - 4 - 32))
            break;
        const QByteArray body = QByteArray::fromRawData(all.constData() + at + 4, static_cast<int>(size));
        if (QByteArray::fromRawData(all.constData() + at + 4 + size, 32) != Check(body))
            break;
        QDataStream in(body);
        in.setVersion(QDataStream::Qt_5_15);
        quint32 magic = 0, version = 0;
        quint64 number = 0;
        in >> magic >> version >> number;
        if (magic != kJournalMagic || version < 3 || version > kVersion)
            break;
        // Read whole before any of it is applied: a record applies all or nothing.
        CReader reader(in, version);
        JournalChange change;
        Item(reader, change.cleared);
        in >> change.lists;
        for (size_t i = 0; i < kListBits.size(); ++i) {
            if (change.lists & kListBits[i])
                Item(reader, change.listValues[i]);
        }
        const quint32 n = reader.ReadCount();
        for (quint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
            JournalChange::Entry entry;
            Item(reader, entry.cardNo);
            ReadEntry(reader, entry.card);
            ReadEntry(reader, entry.fingers);
            ReadEntry(reader, entry.face);
            change.entries.push_back(std::move(entry));
        }
        if (in.status() != QDataStream::Ok || !in.atEnd())
            break;
        at += 4 + size + 32;
        read.whole = at;
        read.last = std::max<uint64_t>(read.last, number);
        if (number <= after)
            continue;
        change.ApplyTo(state);
        ++read.replayed;
    }
    read.dropped = all.size() - read.whole;
    if (read.dropped > 0) {
        // The records are numbered on by one: the first left out follows the last that read.
        read.firstLeftOut = (read.last > 0 ? read.last : after) + 1;
        if (!Cut(journal, read.whole))
            read.cutFailure = std::strerror(errno);
    }
    return true;
}

namespace Testing {
void FailWrites(int error)
{
    g_writeFault.store(error);
}
} // namespace Testing

} // namespace DeviceStore
} // namespace Site
