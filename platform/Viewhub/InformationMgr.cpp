/*
 * Turns host notices into records and, outside test mode, into pop-up windows. The public show
 * methods differ in the text they build and the marks they set, and all end in Show, which stores
 * first and displays second. The stored list grows until ClearNotices empties it.
 */
#include "Viewhub/InformationMgr.h"

#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Testing.h"

namespace Viewhub {

CInformationMgr::CInformationMgr() = default;
CInformationMgr::~CInformationMgr() = default;

void CInformationMgr::ShowInformationAtScreenRightBottom(const QString& text, QWidget* parent, bool, bool, bool)
{
    Show(text, parent, false);
}

void CInformationMgr::ShowInfoAtRightBottomANDAddEvent(const QString& text, QWidget* parent)
{
    Show(text, parent, true);
}

void CInformationMgr::ShowLastErrorInfo(const QString& errorText, const QString& name, const QString& caption,
                                        QWidget* parent)
{
    QString text = caption;
    // Separators go in only between parts that exist: caption "Open", name "Gate" and error
    // "Offline" give "Open Gate: Offline", while the error alone gives "Offline".
    if (!name.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + name;
    if (!errorText.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(": ")) + errorText;
    Show(text, parent, false, kLastError, caption, name);
}

void CInformationMgr::ShowSnapshotAtScreenRightBottom(const QString& path, QWidget* parent)
{
    Show(path, parent, false, kSnapshot);
}

void CInformationMgr::Show(const QString& text, QWidget* parent, bool asEvent, NoticeKind kind, const QString& caption,
                           const QString& name)
{
    Notice record;
    record.text = text;
    // Held as a QPointer, so it turns null by itself once the widget is destroyed.
    record.parent = parent;
    record.bAddedAsEvent = asEvent;
    record.kind = kind;
    record.caption = caption;
    record.name = name;
    m_vecNotices.push_back(record);
    if (TesselGUIToolkit::Testing::IsTestMode())
        return;
    // Shown in the toolkit's notice window, but recorded only here: tests tell the two apart.
    TesselGUIToolkit::CInformationDlg::Pop(text, parent);
}

void CInformationMgr::ShowEventInformation(const QString& text)
{
    Show(text, nullptr, true);
}

const std::vector<CInformationMgr::Notice>& CInformationMgr::Notices() const
{
    // A reference to the live list: the next notice may reallocate it, so copy entries that must
    // outlast that.
    return m_vecNotices;
}

void CInformationMgr::ClearNotices()
{
    m_vecNotices.clear();
}

} // namespace Viewhub
