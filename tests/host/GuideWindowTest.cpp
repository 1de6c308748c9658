// The host's guide window on its screen: when a page shows its large picture the window grows,
// and its frame is placed within the screen's available geometry; where the screen is smaller,
// the steps scroll inside it with the step buttons in view, and the small picture gives the
// window back its size and place.
#include "GuideWindow.h"

#include "OperatorDriver.h"

#include "Viewhub/IAbstractAppUI.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
QT_END_NAMESPACE

namespace {

// A guide page as the module's add-person step lays itself out: a 300 x 215 picture beside a
// 660 x 562 form; a click shows the 1502 x 601 picture alone and says so.
class CFakeGuidePage : public QWidget {
    Q_OBJECT

public:
    CFakeGuidePage()
    {
        auto* row = new QHBoxLayout(this);
        m_pPicture = new QLabel(this);
        m_pPicture->setObjectName(QStringLiteral("label_5"));
        m_pPicture->setMinimumSize(300, 215);
        m_pPicture->setPixmap(QPixmap(300, 215));
        m_pForm = new QWidget(this);
        m_pForm->setFixedSize(660, 562);
        row->addWidget(m_pPicture);
        row->addWidget(m_pForm);
    }
    void Toggle()
    {
        m_bLarge = !m_bLarge;
        m_pForm->setVisible(!m_bLarge);
        m_pPicture->setPixmap(m_bLarge ? QPixmap(1502, 601) : QPixmap(300, 215));
        emit SignalLabelClikced(m_bLarge);
    }
    QLabel* Picture() const { return m_pPicture; }

signals:
    void SignalLabelClikced(bool large);

private:
    QLabel* m_pPicture;
    QWidget* m_pForm;
    bool m_bLarge = false;
};

// A step as the module's steps lay out their fields: a Name field and push buttons of the step's
// own beside it, each counting its presses.
class CFakeFormStep : public QWidget {
public:
    CFakeFormStep()
    {
        auto* column = new QVBoxLayout(this);
        m_pName = new QLineEdit(this);
        m_pName->setObjectName(QStringLiteral("m_pEditName"));
        column->addWidget(m_pName);
        for (const char* text : {"Add Card", "Delete"}) {
            auto* b = new QPushButton(QString::fromLatin1(text), this);
            QObject::connect(b, &QPushButton::clicked, [this] { ++presses; });
            column->addWidget(b);
        }
    }
    QLineEdit* Name() const { return m_pName; }
    int presses = 0;

private:
    QLineEdit* m_pName;
};

class CFakeAppUI : public orvane::IAbstractAppAccessControlUI {
public:
    QWidget* personPage = new CFakeGuidePage;
    QWidget* groupPage = new QWidget;

    orvane::IAbstractWidget* GetMainWidget() override { return nullptr; }
    int ReservedSlot2(void*) override { return 0; }
    QString GetName() override { return {}; }
    QPixmap GetIcon() override { return {}; }
    void ReservedSlot5() override {}
    void ReservedSlot6() override {}
    QWidget* GetAddPersonGuide() override { return personPage; }
    QWidget* GetAccessGroupGuide() override { return groupPage; }
    bool QueryGuide(int) override { return next; }
    bool ReservedSlot10(void*) override { return false; }
    void GuideAction(int) override {}
    void DestroyGuides() override
    {
        delete personPage;
        delete groupPage;
    }
    bool next = false;
};

// Whether the widget lies whole inside the rectangle, in global coordinates.
bool Inside(QWidget* w, const QRect& global)
{
    return global.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

TEST(GuideWindowTest, AGrownFrameIsPlacedWithinTheScreensAvailableGeometry)
{
    struct Row {
        const char* name;
        QRect frame; // the frame grown for the large picture where the window stood
        QRect available;
        QRect placed;
    };
    const Row rows[] = {
        {"1600x1000, centred", {287, 150, 1548, 669}, {0, 0, 1600, 1000}, {52, 150, 1548, 669}},
        {"1600x1000, at 0,34", {0, 34, 1548, 669}, {0, 0, 1600, 1000}, {0, 34, 1548, 669}},
        {"1600x1000 under a panel, at 0,0", {0, 0, 1548, 669}, {0, 34, 1600, 966}, {0, 34, 1548, 669}},
        {"1600x1000, too low", {287, 500, 1548, 669}, {0, 0, 1600, 1000}, {52, 331, 1548, 669}},
        {"1024x768, centred", {-58, 16, 1548, 669}, {0, 0, 1024, 768}, {0, 16, 1024, 669}},
        {"1024x768, at 0,34", {0, 34, 1548, 669}, {0, 0, 1024, 768}, {0, 34, 1024, 669}},
        {"1024x768, lower than the window", {0, 34, 1548, 800}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {"a second screen on the right", {1700, 100, 1548, 669}, {1600, 0, 1024, 768}, {1600, 99, 1024, 669}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.placed, CGuideWindow::FrameOnScreen(row.frame, row.available));
    }
}

// On the offscreen platform, whose only screen is 800 x 600: the large picture does not fit, so
// the window takes the screen and the steps scroll.
TEST(GuideWindowTest, TheLargePictureScrollsInsideAWindowOnItsScreenWithTheButtonsInView)
{
    QMainWindow main;
    main.resize(1600, 1000);
    main.show();
    auto* appUI = new CFakeAppUI;
    auto* page = static_cast<CFakeGuidePage*>(appUI->personPage);
    auto* guide = new CGuideWindow(appUI, &main);
    guide->show();
    guide->move(100, 50);
    const QRect normal = guide->geometry();
    ASSERT_TRUE(guide->screen());
    const QRect screen = guide->screen()->availableGeometry();
    ASSERT_EQ(QRect(0, 0, 800, 600), screen) << "the offscreen platform's screen";

    page->Toggle();
    const QRect frame = guide->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << "the frame " << ::testing::PrintToString(frame);
    EXPECT_EQ(screen.size(), frame.size()) << "the window takes the screen";
    for (const char* name : {"GuideNextBtn", "GuideCancelBtn", "GuidePreviousBtn"}) {
        auto* button = guide->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_TRUE(Inside(button, guide->geometry())) << name;
    }
    // The picture keeps its whole size in the scrolled steps.
    auto* steps = guide->findChild<QScrollArea*>(QStringLiteral("GuideStepsArea"));
    ASSERT_TRUE(steps);
    EXPECT_TRUE(page->isAncestorOf(page->Picture()) && steps->widget()->isAncestorOf(page));
    EXPECT_EQ(QSize(1502, 601), page->Picture()->size());
    EXPECT_TRUE(Inside(page->Picture(), QRect(steps->widget()->mapToGlobal(QPoint(0, 0)), steps->widget()->size())));
    EXPECT_LT(steps->viewport()->width(), 1502) << "the steps scroll";

    page->Toggle();
    EXPECT_EQ(normal, guide->geometry()) << "the window's size and place before the large picture";
    delete guide;
    delete appUI;
}

// Return typed in a step's field presses none of the step's buttons, in either step: in the
// window no step button is its default. Escape still closes the window.
TEST(GuideWindowTest, ReturnInAStepsFieldPressesNoButtonAndEscapeClosesTheWindow)
{
    using namespace DoorwardTest;
    QMainWindow main;
    main.resize(1600, 1000);
    main.show();
    auto* appUI = new CFakeAppUI;
    delete appUI->personPage;
    delete appUI->groupPage;
    auto* person = new CFakeFormStep;
    auto* group = new CFakeFormStep;
    appUI->personPage = person;
    appUI->groupPage = group;
    appUI->next = true;
    auto* guide = new CGuideWindow(appUI, &main);
    guide->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(guide));
    const auto shownWindows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible();
        return n;
    };
    const int windows = shownWindows();
    for (CFakeFormStep* step : {person, group}) {
        SCOPED_TRACE(step == person ? "the add-person step" : "the access-group step");
        if (step == group) {
            ASSERT_TRUE(Click(guide->findChild<QPushButton*>(QStringLiteral("GuideNextBtn"))));
        }
        ASSERT_TRUE(WaitFor([&] { return step->Name()->isVisible(); }, QStringLiteral("the step shown")));
        for (QPushButton* b : step->findChildren<QPushButton*>())
            EXPECT_FALSE(b->isDefault()) << b->text().toStdString();
        ASSERT_TRUE(TypeInto(step->Name(), QStringLiteral("Guest")));
        PressKey(step->Name(), Qt::Key_Return);
        PressKey(step->Name(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(0, step->presses);
        EXPECT_EQ(windows, shownWindows()) << "no window opened";
        EXPECT_TRUE(guide->isVisible());
        EXPECT_TRUE(step->isVisible());
        EXPECT_EQ(QStringLiteral("Guest"), step->Name()->text());
    }
    QPointer<CGuideWindow> alive(guide);
    PressKey(group->Name(), Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return alive.isNull() || !alive->isVisible(); }, QStringLiteral("the window closed")));
    delete alive.data();
    delete appUI;
}

} // namespace

#include "GuideWindowTest.moc"
