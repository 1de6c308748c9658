#include "ui/InformationQuery/InterComInfo/NoticeCSVController.h"

#include "logical/Personel/PersonelManager.h"
#include "ui/InformationQuery/InterComInfo/InterComLogCSV.h"

#include "Keel/CSVCell.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"

#include <QDateTime>

namespace Doorward {
namespace NoticeInfoUnion {

QString InfoTypeText(int type)
{
    switch (type) {
    case 1:
        return QObject::tr("Advertising information");
    case 2:
        return QObject::tr("Property information");
    case 3:
        return QObject::tr("Alarm information");
    case 4:
        return QObject::tr("Notice information");
    default:
        return QString();
    }
}

QString SendStateText(int state)
{
    switch (state) {
    case 0:
        return QObject::tr("Sended");
    case 1:
        return QObject::tr("Send Failed");
    default:
        return QString();
    }
}

std::vector<std::string> ListIds(const std::string& list)
{
    std::vector<std::string> ids;
    size_t from = 0;
    for (size_t at = list.find(';'); at != std::string::npos; at = list.find(';', from)) {
        ids.push_back(list.substr(from, at - from));
        from = at + 1;
    }
    return ids;
}

QString ReceiverNames(const std::string& receiverList, int maxChars)
{
    ReceiverNameCache names;
    return ReceiverNames(receiverList, names, maxChars);
}

namespace {

// Calls take(id) for each ";"-ended GUID of the list in order, reading the pieces in place
// through one buffer (a list names thousands of receivers), until take returns false.
template <class Take> void ForEachId(const std::string& list, Take take)
{
    std::string id;
    size_t from = 0;
    for (size_t at = list.find(';'); at != std::string::npos; from = at + 1, at = list.find(';', from)) {
        id.assign(list, from, at - from);
        if (!take(id))
            return;
    }
}

// A receiver's full path name followed by " ;", or nothing for a person the store lacks.
QString ReceiverName(CPersonelManager* persons, const std::string& id)
{
    CRefPtr<CPersonel> person = persons->GetPersonelByID(id);
    return person ? TesselGUIToolkit::ConvertToUnicode(person->GetFullPathName(), nullptr) + QStringLiteral(" ;")
                  : QString();
}

// The receiver cell of the file, in the file's encoding: each person's name is made and
// encoded once, and a line's cell is joined from those bytes (the same bytes as encoding the
// joined names, without a wide copy of a text that runs to megabytes).
std::string ReceiverCell(const std::string& receiverList, std::unordered_map<std::string, std::string>& names)
{
    std::string cell;
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    ForEachId(receiverList, [&](const std::string& id) {
        auto it = names.find(id);
        if (it == names.end())
            it = names.emplace(id, TesselGUIToolkit::ConvertFromUnicode(ReceiverName(persons, id))).first;
        cell += it->second;
        return true;
    });
    return cell;
}

} // namespace

QString ReceiverNames(const std::string& receiverList, ReceiverNameCache& names, int maxChars)
{
    QString text;
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    ForEachId(receiverList, [&](const std::string& id) {
        if (maxChars >= 0 && text.size() > maxChars)
            return false;
        auto it = names.find(id);
        if (it == names.end()) {
            // A full path walks the organisation tree: each person's is made once.
            it = names.emplace(id, ReceiverName(persons, id)).first;
        }
        text += it->second;
        return true;
    });
    if (maxChars >= 0 && text.size() > maxChars)
        return text.left(maxChars) + QChar(0x2026);
    return text;
}

CNoticeCSVController::CNoticeCSVController(QObject* owner) : QObject(nullptr), m_pOwner(owner) {}

CNoticeCSVController::~CNoticeCSVController() = default;

bool CNoticeCSVController::Export(const QString& path, const std::vector<NoticeInfo>& records)
{
    std::vector<std::string> lines;
    lines.reserve(records.size() + 1);
    // The header string carries its own line feed (the stream writes it as CR LF, leaving an
    // empty line after the header).
    lines.push_back(InterComLogCSV::Line({tr("Receiver"), tr("Subject"), tr("Send time"), tr("Info type"),
                                          tr("Send state"), tr("Content")}) +
                    "\n");
    std::unordered_map<std::string, std::string> names;
    for (const NoticeInfo& r : records) {
        lines.push_back(Keel::CSVCell::JoinRow(
            {ReceiverCell(r.Receiver, names),
             TesselGUIToolkit::ConvertFromUnicode(TesselGUIToolkit::ConvertToUnicode(r.Subject, nullptr)),
             TesselGUIToolkit::ConvertFromUnicode(
                 QDateTime::fromSecsSinceEpoch(r.SendTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
             TesselGUIToolkit::ConvertFromUnicode(InfoTypeText(r.InfoType)),
             TesselGUIToolkit::ConvertFromUnicode(SendStateText(r.SendState)),
             TesselGUIToolkit::ConvertFromUnicode(TesselGUIToolkit::ConvertToUnicode(r.Content, nullptr))}));
    }
    return InterComLogCSV::ExportLines(path, lines, staticMetaObject.className(), m_strError);
}

} // namespace NoticeInfoUnion
} // namespace Doorward
