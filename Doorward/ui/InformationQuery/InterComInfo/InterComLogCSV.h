#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace Doorward {
namespace InterComLogCSV {

// The intercom device types' texts, as the log tabs and their exports show them.
QString DeviceTypeText(int type);
// One line of cells by the module's one CSV cell rule (8-bit texts).
std::string Line(const QStringList& fields);

enum class EWrite { kOk, kNoPath, kOpenFailed, kWriteFailed };
// Writes the lines, each ended by CR LF, to the file; a write or a close that fails is a
// write failure.
EWrite WriteLines(const QString& path, const std::vector<std::string>& lines);
// Writes the lines as WriteLines does; on failure error becomes the export's text for it,
// translated in the caller's context.
bool ExportLines(const QString& path, const std::vector<std::string>& lines, const char* context, QString& error);

// The export file the operator chooses (empty for cancel), with ".csv" appended to a name
// that does not end with it; the hook stands in for the dialog in tests.
QString ChooseExportFile(QWidget* parent, const std::function<QString()>& hook);
constexpr int kMaxPathLength = 218;

// A bottom-right notice of the host, parented to the tab.
void ShowNotice(QWidget* tab, const QString& text);
// A log tab's export: the file is chosen, a path over the limit is refused, write(path, error)
// runs and its outcome is shown; texts are translated in the tab's context.
void ExportFromTab(QWidget* tab, const std::function<QString()>& hook, const char* succeeded,
                   const std::function<bool(const QString& path, QString& error)>& write);

} // namespace InterComLogCSV
} // namespace Doorward
