/*
 * Shows the advanced function pages as tabs: fixed ones first, then one per stored function code,
 * then an "Add" tab that acts as a button. Pages are made on demand from the page table, kept by
 * table index and reused when a closed tab comes back. The list of codes is read from the
 * configuration manager at construction and written back when the user adds or closes a tab. Tab
 * positions shift as tabs come and go, so a tab's table entry is found through its page widget and
 * its code through its tab data.
 */
#include "ui/AdvancedConfig/AdvanceFunctionTabWidget.h"

#include "ui/AdvancedConfig/AdvanceFunctionPages.h"
#include "ui/AdvancedConfig/CollectUserAdvancedConfigWidget.h"
#include "logical/AdvancedConfig/AdvancedConfigMgr.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TabWidget.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QTabBar>

#include <algorithm>

namespace Doorward {

namespace {

const char kIconFolder[] = ":/Orvane/Doorward/Images/Doorward/Doorward/AdvancedCfg/";
const char kAddIcon[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Add.png";

// Falls back to 0 without a controller; the page table then treats the client as any language
// other than 1, so code 10 gives the Custom Wiegand page.
int ClientLanguage()
{
    CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    return host ? host->GetClientLanguage() : 0;
}

QIcon IconFile(const char* file)
{
    return QIcon(QString::fromLatin1(kIconFolder) + QString::fromLatin1(file));
}

// An empty list means that no replacement is set and the default table applies.
std::vector<AdvanceFunctionPage>& TestPages()
{
    static std::vector<AdvanceFunctionPage> pages;
    return pages;
}

} // namespace

const std::vector<AdvanceFunctionPage>& AdvanceFunctionPages()
{
    return TestPages().empty() ? DefaultAdvanceFunctionPages() : TestPages();
}

// Set the list before a tab widget is built: the widget keeps indexes into it, and a later change
// would make them point at other entries.
void SetAdvanceFunctionPagesForTesting(std::vector<AdvanceFunctionPage> pages)
{
    TestPages() = std::move(pages);
}

// The order matters: fixed tabs are counted before the optional ones are built, "Add" must exist
// because optional tabs are inserted in front of it, and the signals are connected last so that
// filling the tabs does not run the slots.
CAdvanceFunctionTabWidget::CAdvanceFunctionTabWidget(QWidget* parent) : QWidget(parent)
{
    SetupUi();
    m_pTabWidget->setTabsClosable(true);
    m_pTabBar = m_pTabWidget->tabBar();

    const std::vector<AdvanceFunctionPage>& pages = AdvanceFunctionPages();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].nCode != AdvanceFunctionPage::kFixed)
            continue;
        QWidget* page = MakePage(i);
        const int index = m_pTabWidget->addTab(page, tr(pages[i].tabText));
        m_pTabWidget->setTabToolTip(index, tr(pages[i].toolTip ? pages[i].toolTip : pages[i].tabText));
        SetTabIcon(index, index == 0);
        // A null button takes away the close button that setTabsClosable gave the tab.
        m_pTabBar->setTabButton(index, QTabBar::RightSide, nullptr);
        ++m_nFixedTabs;
    }

    // An empty page whose pointer identifies the "Add" tab wherever it stands.
    m_pAddPage = new QWidget(m_pTabWidget);
    const int add = m_pTabWidget->addTab(m_pAddPage, tr("Add"));
    m_pTabBar->setTabButton(add, QTabBar::RightSide, nullptr);
    m_pTabBar->setTabIcon(add, QIcon(QString::fromLatin1(kAddIcon)));
    m_pTabBar->setStyleSheet(QStringLiteral("QTabBar::tab:last{background-color: rgb(240, 239, 239);}"));
    // Lets eventFilter see a press on "Add" before the tab bar switches to it.
    m_pTabBar->installEventFilter(this);

    Keel::CSingleton<AdvancedConfigMgr>::Instance()->GetAdvancedConfigInfo(m_vecFunctionCodes);
    // BuildFunctionTabs takes a non-const reference, so it gets a copy and the working list stays
    // out of its reach.
    std::vector<int> codes = m_vecFunctionCodes;
    BuildFunctionTabs(codes);

    // BuildFunctionTabs leaves the tab before "Add" current; the page opens on the first tab,
    // which already has its selected icon.
    m_pTabWidget->setCurrentIndex(0);
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &CAdvanceFunctionTabWidget::onTabChanged);
    connect(m_pTabWidget, &QTabWidget::tabCloseRequested, this, &CAdvanceFunctionTabWidget::onRemoveSubTab);
}

CAdvanceFunctionTabWidget::~CAdvanceFunctionTabWidget() = default;

void CAdvanceFunctionTabWidget::SetupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CAdvanceFunctionTabWidgetClass"));
    resize(1040, 649);
    setWindowTitle(QCoreApplication::translate("CAdvanceFunctionTabWidgetClass", "CAdvanceFunctionTabWidget"));
    m_pGridLayout = new QGridLayout(this);
    m_pGridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pGridLayout->setSpacing(6);
    m_pGridLayout->setContentsMargins(0, 0, 0, 0);
    m_pTabWidget = new TesselGUIToolkit::CTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("m_pTabWidget"));
    m_pGridLayout->addWidget(m_pTabWidget, 0, 0, 1, 1);
    m_pTabWidget->setCurrentIndex(-1);
}

// Returns the kept page if there is one, so a reopened tab shows the same widget with its state. A
// new page gets the last right at once, because SetOperationRight reached just the pages that
// existed then. Null when the entry has no maker or the maker returns null; nothing is kept in
// that case.
QWidget* CAdvanceFunctionTabWidget::MakePage(size_t entry)
{
    const auto found = m_mapPages.find(entry);
    if (found != m_mapPages.end())
        return found->second;
    const AdvanceFunctionPage& spec = AdvanceFunctionPages()[entry];
    QWidget* page = spec.create ? spec.create(m_pTabWidget) : nullptr;
    if (!page)
        return nullptr;
    page->setObjectName(QString::fromLatin1(spec.objectName));
    m_mapPages[entry] = page;
    if (m_bRight && spec.setRight)
        spec.setRight(page, *m_bRight);
    return page;
}

QWidget* CAdvanceFunctionTabWidget::Page(const QString& objectName) const
{
    for (const auto& entry : m_mapPages) {
        if (entry.second->objectName() == objectName)
            return entry.second;
    }
    return nullptr;
}

// Fixed tabs and "Add" never get tab data, so their invalid variant becomes -1.
int CAdvanceFunctionTabWidget::CodeOfTab(int index) const
{
    const QVariant data = m_pTabBar->tabData(index);
    return data.isValid() ? data.toInt() : -1;
}

const AdvanceFunctionPage* CAdvanceFunctionTabWidget::EntryOfTab(int index) const
{
    QWidget* page = m_pTabWidget->widget(index);
    if (!page || page == m_pAddPage)
        return nullptr;
    for (const auto& entry : m_mapPages) {
        if (entry.second == page)
            return &AdvanceFunctionPages()[entry.first];
    }
    return nullptr;
}

// Does nothing for "Add" or an index without a page. The file name is stored beside the icon
// because a QIcon does not tell which file it came from.
void CAdvanceFunctionTabWidget::SetTabIcon(int index, bool selected)
{
    const AdvanceFunctionPage* spec = EntryOfTab(index);
    if (!spec)
        return;
    const char* file = selected ? spec->iconOn : spec->iconOff;
    m_pTabWidget->setTabIcon(index, IconFile(file));
    m_mapShownIcons[m_pTabWidget->widget(index)] = QString::fromLatin1(file);
}

QString CAdvanceFunctionTabWidget::IconOfTab(int index) const
{
    const auto found = m_mapShownIcons.find(m_pTabWidget->widget(index));
    return found == m_mapShownIcons.end() ? QString() : found->second;
}

// The map is ordered by table index, so the indexes are copied out and sorted by rank. With just
// the three fixed pages of the default table, ranks 1, 9 and 6 give the order 0, 2, 1.
void CAdvanceFunctionTabWidget::SetOperationRight(bool bRight)
{
    m_bRight = bRight;
    std::vector<size_t> made;
    for (const auto& entry : m_mapPages)
        made.push_back(entry.first);
    const std::vector<AdvanceFunctionPage>& pages = AdvanceFunctionPages();
    std::stable_sort(made.begin(), made.end(),
                     [&pages](size_t a, size_t b) { return pages[a].nRightRank < pages[b].nRightRank; });
    for (size_t entry : made) {
        if (pages[entry].setRight)
            pages[entry].setRight(m_mapPages[entry], bRight);
    }
}

void CAdvanceFunctionTabWidget::BuildFunctionTabs(std::vector<int>& codes)
{
    // Removes what stands between the fixed tabs and "Add". With 3 fixed and 2 optional tabs the
    // count is 6, and index 3 is removed twice until 4 remain. removeTab does not delete the
    // pages, so they can be inserted again below.
    while (m_pTabWidget->count() > m_nFixedTabs + 1)
        m_pTabWidget->removeTab(m_nFixedTabs);

    const int language = ClientLanguage();
    const std::vector<AdvanceFunctionPage>& pages = AdvanceFunctionPages();
    for (int code : codes) {
        // A stored -1 would otherwise match a fixed entry.
        if (code == AdvanceFunctionPage::kFixed)
            continue;
        // The table size stands for "not found"; a code without a page is passed over here but
        // stays in the stored list.
        size_t entry = pages.size();
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pages[i].Matches(code, language)) {
                entry = i;
                break;
            }
        }
        if (entry == pages.size())
            continue;
        QWidget* page = MakePage(entry);
        // A page that already has a tab is skipped, so a repeated code gives one tab.
        if (!page || m_pTabWidget->indexOf(page) >= 0)
            continue;
        // The last position belongs to "Add", so inserting at count - 1 pushes it one to the
        // right.
        const int index = m_pTabWidget->insertTab(m_pTabWidget->count() - 1, page, tr(pages[entry].tabText));
        m_pTabWidget->setTabToolTip(index, tr(pages[entry].toolTip ? pages[entry].toolTip : pages[entry].tabText));
        m_pTabBar->setTabData(index, code);
        SetTabIcon(index, false);
    }
    // Selects the tab just before "Add", which is the last fixed tab when no optional one was
    // built.
    if (m_pTabWidget->count() >= 2)
        m_pTabWidget->setCurrentIndex(m_pTabWidget->count() - 2);
}

void CAdvanceFunctionTabWidget::MarkSelectedTab(int index)
{
    QWidget* page = m_pTabWidget->widget(index);
    if (!page)
        return;
    if (EntryOfTab(index)) {
        SetTabIcon(index, true);
        m_nSelectedTab = index;
    } else {
        m_nSelectedTab = 0;
    }
}

// The old tab is switched off before the new one is switched on; in the other order, a change that
// keeps the same index would end with the icon off.
void CAdvanceFunctionTabWidget::onTabChanged(int index)
{
    SetTabIcon(m_nSelectedTab, false);
    MarkSelectedTab(index);
}

// Swallowing the press keeps "Add" from becoming the current tab, so it works as a button. Presses
// on other tabs or beside them, where tabAt gives -1, go on to the tab bar.
bool CAdvanceFunctionTabWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pTabBar && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int index = m_pTabBar->tabAt(mouse->pos());
        if (index >= 0 && m_pTabWidget->widget(index) == m_pAddPage) {
            onAddButtonClicked();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CAdvanceFunctionTabWidget::onAddButtonClicked()
{
    CollectUserAdvancedConfigWidget dialog(m_pTabWidget);
    dialog.SetAdvancedFunctions(m_vecFunctionCodes);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::vector<int> chosen;
    dialog.GetAdvancedFunctions(chosen);
    // The working list follows the store: a refused store leaves tabs and codes as they were.
    if (!Keel::CSingleton<AdvancedConfigMgr>::Instance()->SetAdvancedConfigInfo(chosen))
        return;
    m_vecFunctionCodes = chosen;
    BuildFunctionTabs(chosen);
}

// The code must be read before removeTab, since the tab data goes with the tab. Fixed tabs and
// "Add" have no code and are left alone.
void CAdvanceFunctionTabWidget::onRemoveSubTab(int index)
{
    if (!m_pTabWidget->widget(index))
        return;
    const int code = CodeOfTab(index);
    if (code < 0 || !EntryOfTab(index))
        return;
    // One tab stands for every copy of its code.
    m_vecFunctionCodes.erase(std::remove(m_vecFunctionCodes.begin(), m_vecFunctionCodes.end(), code),
                             m_vecFunctionCodes.end());
    m_pTabWidget->removeTab(index);
    if (!Keel::CSingleton<AdvancedConfigMgr>::Instance()->SetAdvancedConfigInfo(m_vecFunctionCodes))
        return;
    // After the removal another tab may have moved into the closed position, possibly "Add". The
    // selection then goes to the last tab before "Add": with 4 tabs left, to index 2.
    if (m_pTabWidget->currentIndex() == index && m_pTabWidget->count() - 2 >= 0)
        m_pTabWidget->setCurrentIndex(m_pTabWidget->count() - 2);
}

} // namespace Doorward
