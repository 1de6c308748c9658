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
    case 1: return QObject::tr("Advertising information");
    case 2: return QObject::tr("Property information");
    case 3: return QObject::tr("Alarm information");
    case 4: return QObject::tr("Notice information");
    default: return QString();
    }
}

QString SendStateText(int state)
{
    switch (state) {
    case 0: return QObject::tr("Sended");
    case 1: return QObject::tr("Send Failed");
    default: return QString();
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
    QString names;
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    size_t from = 0;
    for (size_t at = receiverList.find(';'); at != std::string::npos; at = receiverList.find(';', from)) {
        if (maxChars >= 0 && names.size() > maxChars)
            return names.left(maxChars) + QChar(0x2026);
        CRefPtr<CPersonel> person = persons->GetPersonelByID(receiverList.substr(from, at - from));
        from = at + 1;
        if (person)
            names += TesselGUIToolkit::ConvertToUnicode(person->GetFullPathName(), nullptr) + QStringLiteral(" ;");
    }
    if (maxChars >= 0 && names.size() > maxChars)
        return names.left(maxChars) + QChar(0x2026);
    return names;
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
    for (const NoticeInfo& r : records) {
        lines.push_back(InterComLogCSV::Line(
            {ReceiverNames(r.Receiver), TesselGUIToolkit::ConvertToUnicode(r.Subject, nullptr),
             QDateTime::fromSecsSinceEpoch(r.SendTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
             InfoTypeText(r.InfoType), SendStateText(r.SendState), TesselGUIToolkit::ConvertToUnicode(r.Content, nullptr)}));
    }
    return InterComLogCSV::ExportLines(path, lines, staticMetaObject.className(), m_strError);
}

} // namespace NoticeInfoUnion
} // namespace Doorward
