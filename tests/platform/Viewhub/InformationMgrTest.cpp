// The host's passing notices open at the bottom right of the screen of the window they are
// about, over no menu, whichever road shows them.
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Testing.h"
#include "Viewhub/InformationMgr.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

namespace T = TesselGUIToolkit::Testing;

// Shows real windows: test mode off while the case runs.
class NoticeWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bTestMode = T::IsTestMode();
        T::SetTestMode(false);
    }
    void TearDown() override { T::SetTestMode(m_bTestMode); }

private:
    bool m_bTestMode = false;
};

TEST_F(NoticeWindowTest, ANoticeOpensAtTheBottomRightOfItsScreen)
{
    struct Road {
        const char* name;
        std::function<void(const QString&, QWidget*)> show;
    };
    Viewhub::CInformationMgr host;
    const std::vector<Road> roads = {
        {"the host's notice",
         [&host](const QString& text, QWidget* parent) { host.ShowInformationAtScreenRightBottom(text, parent); }},
        {"the host's event notice",
         [&host](const QString& text, QWidget* parent) { host.ShowInfoAtRightBottomANDAddEvent(text, parent); }},
        {"the toolkit's notice",
         [](const QString& text, QWidget* parent) {
             TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(text, parent);
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        QWidget page;
        page.setGeometry(40, 40, 400, 300);
        page.show();
        road.show(QStringLiteral("Add orgnization succeed."), &page);
        const QList<TesselGUIToolkit::CInformationDlg*> notices =
            page.findChildren<TesselGUIToolkit::CInformationDlg*>();
        ASSERT_EQ(notices.size(), 1);
        TesselGUIToolkit::CInformationDlg* notice = notices.front();
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(notice->isWindow());
        const QRect area = page.screen()->availableGeometry();
        const QRect at = notice->frameGeometry();
        EXPECT_TRUE(area.contains(at)) << at.x() << "," << at.y() << " in " << area.width() << "x" << area.height();
        // Near the right and the bottom edges, clear of the window's menus at the top left.
        EXPECT_LE(area.right() - at.right(), 16) << at.right();
        EXPECT_LE(area.bottom() - at.bottom(), 16) << at.bottom();
        EXPECT_GT(at.top(), page.frameGeometry().top());
        delete notice;
    }
}

} // namespace
