#include "ui/InformationQuery/InterComInfo/NoticeCSVController.h"

#include "logical/Personel/PersonelManager.h"
#include "ui/InformationQuery/InterComInfo/InterComLogCSV.h"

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

QString ReceiverNames(const std::string& receiverList, ReceiverNameCache& names, int maxChars)
{
    QString text;
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    // The pieces are read in place, one buffer for all: a list names thousands of receivers.
    std::string id;
    size_t from = 0;
    for (size_t at = receiverList.find(';'); at != std::string::npos;
         from = at + 1, at = receiverList.find(';', from)) {
        if (maxChars >= 0 && text.size() > maxChars)
            return text.left(maxChars) + QChar(0x2026);
        id.assign(receiverList, from, at - from);
        auto it = names.find(id);
        if (it == names.end()) {
            // A full path walks the organisation tree: each person's is made once.
            CRefPtr<CPersonel> person = persons->GetPersonelByID(id);
            it = names
                     .emplace(id, person ? TesselGUIToolkit::ConvertToUnicode(person->GetFullPathName(), nullptr) +
                                               QStringLiteral(" ;")
                                         : QString())
                     .first;
        }
        text += it->second;
    }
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
    ReceiverNameCache names;
    for (const NoticeInfo& r : records) {
        lines.push_back(InterComLogCSV::Line(
            {ReceiverNames(r.Receiver, names), TesselGUIToolkit::ConvertToUnicode(r.Subject, nullptr),
             QDateTime::fromSecsSinceEpoch(r.SendTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
             InfoTypeText(r.InfoType), SendStateText(r.SendState),
             TesselGUIToolkit::ConvertToUnicode(r.Content, nullptr)}));
    }
    return InterComLogCSV::ExportLines(path, lines, staticMetaObject.className(), m_strError);
}

} // namespace NoticeInfoUnion
} // namespace Doorward
