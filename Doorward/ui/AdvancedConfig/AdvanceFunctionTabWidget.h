#pragma once

#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QGridLayout;
class QTabBar;

namespace TesselGUIToolkit {
class CTabWidget;
}

namespace Doorward {

struct AdvanceFunctionPage;

// The tabs of the advanced configuration page: the fixed pages, one tab per chosen function
// code and a last "Add" tab that chooses the codes. Each optional tab carries its code as tab
// data, so a stored code without a page is kept in the list but shows no tab.
class CAdvanceFunctionTabWidget : public QWidget {
    Q_OBJECT

public:
    explicit CAdvanceFunctionTabWidget(QWidget* parent = nullptr);
    ~CAdvanceFunctionTabWidget() override;

    // Hands the right to every page made so far and to every page made later.
    void SetOperationRight(bool bRight);
    // Replaces the optional tabs by those of the codes (one tab per page).
    void BuildFunctionTabs(std::vector<int>& codes);
    void MarkSelectedTab(int index);

    TesselGUIToolkit::CTabWidget* TabWidget() const { return m_pTabWidget; }
    QWidget* AddPage() const { return m_pAddPage; }
    const std::vector<int>& FunctionCodes() const { return m_vecFunctionCodes; }
    int SelectedTab() const { return m_nSelectedTab; }
    int FixedTabCount() const { return m_nFixedTabs; }
    // The page of an object name, once made.
    QWidget* Page(const QString& objectName) const;
    // The code an optional tab carries; -1 for the fixed tabs and "Add".
    int CodeOfTab(int index) const;
    // The picture file a tab shows now; empty for "Add".
    QString IconOfTab(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onTabChanged(int index);
    void onAddButtonClicked();
    void onRemoveSubTab(int index);

private:
    void SetupUi();
    QWidget* MakePage(size_t entry);
    // The table entry of the page at a tab; null for "Add" and empty tabs.
    const AdvanceFunctionPage* EntryOfTab(int index) const;
    void SetTabIcon(int index, bool selected);

    QGridLayout* m_pGridLayout = nullptr;
    TesselGUIToolkit::CTabWidget* m_pTabWidget = nullptr;
    // Table index to its page; pages live as long as the tab widget, also with their tab closed.
    std::map<size_t, QWidget*> m_mapPages;
    std::map<const QWidget*, QString> m_mapShownIcons;
    int m_nSelectedTab = 0;
    int m_nFixedTabs = 0;
    std::vector<int> m_vecFunctionCodes;
    QTabBar* m_pTabBar = nullptr;
    QWidget* m_pAddPage = nullptr;
    // The last right handed out; a page made afterwards gets it too.
    std::optional<bool> m_bRight;
};

} // namespace Doorward
