#include "ui/InformationQuery/InterComInfo/InterComLogCSV.h"

#include "Keel/CSVCell.h"
#include "Keel/CSVConvert.h"
#include "Keel/MiniCSV.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QObject>

#include <memory>
#include <new>

namespace Doorward {
namespace InterComLogCSV {

QString DeviceTypeText(int type)
{
    switch (type) {
    case 0:
        return QObject::tr("All Device");
    case 1:
        return QObject::tr("Outdoor Device");
    case 2:
        return QObject::tr("Management Device");
    case 3:
        return QObject::tr("Indoor Device");
    case 4:
        return QObject::tr("Wall Device");
    case 5:
        return QObject::tr("Villa Outdoor Device");
    case 7:
        return QObject::tr("Analog Indoor Device");
    case 8:
        return QObject::tr("Acs Device");
    default:
        return QString();
    }
}

std::string Line(const QStringList& fields)
{
    std::vector<std::string> cells;
    cells.reserve(static_cast<size_t>(fields.size()));
    for (const QString& f : fields)
        cells.push_back(TesselGUIToolkit::ConvertFromUnicode(f));
    // Only fields holding a comma, a quote or a line break are quoted; formula starts are
    // neutralised.
    return Keel::CSVCell::JoinRow(cells);
}

EWrite WriteLines(const QString& path, const std::vector<std::string>& lines)
{
    if (path.isEmpty())
        return EWrite::kNoPath;
    std::unique_ptr<mini::csv::ofstream> file(new (std::nothrow)
                                                  mini::csv::ofstream(TesselGUIToolkit::ConvertFromUnicode(path)));
    if (!file || !file->is_open())
        return EWrite::kOpenFailed;
    bool ok = Keel::CSVConvert::CSVExport(*file, lines);
    // A write that fails only as the file is closed (a full disk) fails the export too.
    file->close();
    if (file->fail())
        ok = false;
    return ok ? EWrite::kOk : EWrite::kWriteFailed;
}

bool ExportLines(const QString& path, const std::vector<std::string>& lines, const char* context, QString& error)
{
    switch (WriteLines(path, lines)) {
    case EWrite::kOk:
        return true;
    case EWrite::kNoPath:
        error = QCoreApplication::translate(context, "Please select the export file.");
        return false;
    case EWrite::kOpenFailed:
        error = QCoreApplication::translate(context, "Open the file failed.");
        return false;
    default:
        error = QCoreApplication::translate(context, "Export template file failed.");
        return false;
    }
}

QString ChooseExportFile(QWidget* parent, const std::function<QString()>& hook)
{
    QString path = hook ? hook()
                        : QFileDialog::getSaveFileName(parent, QObject::tr("Export"), QStringLiteral("."),
                                                       QObject::tr("Files") + QStringLiteral("(*.csv)"));
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".csv")))
        path += QStringLiteral(".csv");
    return path;
}

void ShowNotice(QWidget* tab, const QString& text)
{
    if (auto* info = TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance())
        info->ShowInformationAtScreenRightBottom(text, tab, false, false, false);
}

void ExportFromTab(QWidget* tab, const std::function<QString()>& hook, const char* succeeded,
                   const std::function<bool(const QString& path, QString& error)>& write)
{
    const char* context = tab->metaObject()->className();
    const QString path = ChooseExportFile(tab, hook);
    if (path.isEmpty())
        return;
    if (path.length() > kMaxPathLength) {
        ShowNotice(tab, QCoreApplication::translate(context, "The file path should be less than 219 characters.") +
                            QCoreApplication::translate(context, "Exporting failed."));
        return;
    }
    QString error;
    ShowNotice(tab, write(path, error) ? QCoreApplication::translate(context, succeeded) : error);
}

} // namespace InterComLogCSV
} // namespace Doorward
