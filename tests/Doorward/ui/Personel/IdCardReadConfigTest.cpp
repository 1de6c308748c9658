#include "ui/MainFrame/ModuleFont.h"
#include "ui/Personel/AddPersonel.h"
#include "ui/Personel/IdCardReadConfig.h"
#include "ui/Personel/PersonelBasic.h"

#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"
#include "OperatorDriver.h"

#include "logical/Auxiliary/IDCardReadMgr.h"
#include "logical/Database/ParamsConfigSession.h"

#include "Keel/Testing.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "Viewhub/PublicClientController.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

class IdCardReadConfigTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode(10000);
        Keel::Testing::ResetSingleton<CIDCardReadMgr>();
        m_controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    }
    void TearDown() override
    {
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        Keel::Testing::ResetSingleton<CIDCardReadMgr>();
        T::Reset();
        CAccessDBTest::TearDown();
    }
    std::string Stored()
    {
        std::vector<ParamsConfigInfo> rows;
        EXPECT_TRUE(ParamsConfigSession::QueryParamsConfig(rows, std::string()));
        for (const ParamsConfigInfo& row : rows)
            if (row.ParamsType == CIDCardReadMgr::kParamsType)
                return row.ParamsContent;
        return std::string();
    }
    CIDCardReadMgr& Settings() { return *Keel::CSingleton<CIDCardReadMgr>::Instance(); }
    CPublicClientController* m_controller = nullptr;
};

template <class W> W* Child(QWidget* d, const char* name)
{
    return d->findChild<W*>(QString::fromLatin1(name));
}

// Runs the settings from the basic tab's button; the handler edits the open dialog.
void RunFromBasicTab(const std::function<void(CIdCardReadConfig*)>& edit)
{
    CPersonelBasic basic;
    T::SetExecHandler([edit](QDialog* d) {
        auto* dialog = qobject_cast<CIdCardReadConfig*>(d);
        ASSERT_TRUE(dialog);
        edit(dialog);
    });
    basic.CardReadConfigButton()->click();
    T::SetExecHandler({});
}

TEST_F(IdCardReadConfigTest, TheFirstModelShowsOnlyItsRowAndKeepsTheStoredFingerValues)
{
    ASSERT_TRUE(Settings().SetCollectDevConfig(false, Swipedesk::IDReaderFinger, 20, 4));
    RunFromBasicTab([](CIdCardReadConfig* d) {
        d->show();
        EXPECT_EQ(QSize(330, 200), d->size());
        EXPECT_EQ(QStringLiteral("ID CardRead Config"), d->GetTitle());
        EXPECT_TRUE(Child<QWidget>(d, "m_pckIDCard")->isVisible()) << "stored type 8 shows the rows at once";
        EXPECT_FALSE(Child<QWidget>(d, "m_pEditContrastLevel")->isEnabled()) << "verification off";
        Child<TesselGUIToolkit::CComboBox>(d, "m_pIDCardReaderTypeBox")->setCurrentIndex(0);
        for (const char* name : {"m_plabIDCard", "m_pckIDCard", "m_pEditContrastLevel", "m_pEditContrantTime"})
            EXPECT_FALSE(Child<QWidget>(d, name)->isVisible()) << name;
        Child<TesselGUIToolkit::CCheckBox>(d, "m_pckIDCard")->setChecked(true);
        Child<TesselGUIToolkit::CLineEdit>(d, "m_pEditContrastLevel")->setText(QString());
        T::ClickConfirm(d);
    });
    EXPECT_EQ("1|6|20|4", Stored()) << "the hidden box is stored as it is; time-out and level stay";
    EXPECT_EQ(Swipedesk::IDReaderUV, Settings().m_eReaderType);
    EXPECT_EQ(20, Settings().m_iContrastTimeout);
}

TEST_F(IdCardReadConfigTest, VerificationOnChecksTheLevelBeforeTheTimeOut)
{
    struct Row {
        const char* name;
        QString level, time;
        const char* field; // the field that keeps the dialog open; null: accepted
        QString tip;
    };
    const QString empty = QStringLiteral("Parameter cannot be empty.");
    const QString levelRange = QStringLiteral("Ranges from 1 to 5.");
    const QString timeRange = QStringLiteral("Ranges from 1 to 255.");
    const Row rows[] = {
        {"level 0", "0", "10", "m_pEditContrastLevel", levelRange},
        {"level 6", "6", "", "m_pEditContrastLevel", levelRange},
        {"empty level first", "", "", "m_pEditContrastLevel", empty},
        {"empty time-out", "3", "", "m_pEditContrantTime", empty},
        {"time-out 0", "3", "0", "m_pEditContrantTime", timeRange},
        {"in range", "5", "255", nullptr, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CIdCardReadConfig dialog;
        dialog.show();
        Child<TesselGUIToolkit::CComboBox>(&dialog, "m_pIDCardReaderTypeBox")->setCurrentIndex(1);
        Child<TesselGUIToolkit::CCheckBox>(&dialog, "m_pckIDCard")->setChecked(true);
        auto* level = Child<TesselGUIToolkit::CLineEdit>(&dialog, "m_pEditContrastLevel");
        auto* time = Child<TesselGUIToolkit::CLineEdit>(&dialog, "m_pEditContrantTime");
        EXPECT_TRUE(level->isEnabled()) << row.name;
        level->setText(row.level);
        time->setText(row.time);
        TesselGUIToolkit::CToolTip::HideText();
        T::SetExecHandler([](QDialog* d) {
            T::ClickConfirm(d);
            if (d->isVisible())
                d->done(-1); // stayed open
        });
        const int result = dialog.exec();
        if (!row.field) {
            EXPECT_EQ(QDialog::Accepted, result) << row.name;
            EXPECT_EQ(5, dialog.GetConfigInfo().contrastLevel);
            EXPECT_EQ(255, dialog.GetConfigInfo().contrastTimeout);
            EXPECT_TRUE(dialog.GetConfigInfo().fingerVerify);
            EXPECT_EQ(8, dialog.GetConfigInfo().readerType);
            continue;
        }
        EXPECT_EQ(-1, result) << row.name << ": the dialog stayed open";
        EXPECT_EQ(row.tip, TesselGUIToolkit::CToolTip::CurrentText()) << row.name;
        ASSERT_FALSE(T::ToolTips().empty());
        EXPECT_EQ(Child<QWidget>(&dialog, row.field), T::ToolTips().back().widget.data()) << row.name;
    }
}

TEST_F(IdCardReadConfigTest, AnOutOfRangeTimeOutIsRefusedAndVerificationOffAcceptsAsTyped)
{
    CIdCardReadConfig dialog;
    dialog.show();
    Child<TesselGUIToolkit::CComboBox>(&dialog, "m_pIDCardReaderTypeBox")->setCurrentIndex(1);
    auto* check = Child<TesselGUIToolkit::CCheckBox>(&dialog, "m_pckIDCard");
    check->setChecked(true);
    auto* time = Child<TesselGUIToolkit::CLineEdit>(&dialog, "m_pEditContrantTime");
    // The toolkit's validator lets a number above the range stand while typing; the confirm
    // button refuses it.
    Child<TesselGUIToolkit::CLineEdit>(&dialog, "m_pEditContrastLevel")->setText(QStringLiteral("2"));
    time->clear();
    QTest::keyClicks(time, QStringLiteral("2x56"));
    EXPECT_EQ(QStringLiteral("256"), time->text()) << "a non-digit cannot be typed";
    T::SetExecHandler([](QDialog* d) {
        T::ClickConfirm(d);
        if (d->isVisible())
            d->done(-1);
    });
    EXPECT_EQ(-1, dialog.exec());
    EXPECT_EQ(QStringLiteral("Ranges from 1 to 255."), TesselGUIToolkit::CToolTip::CurrentText());
    time->setText(QStringLiteral("255"));
    T::SetExecHandler([](QDialog* d) { T::ClickConfirm(d); });
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    EXPECT_EQ(255, dialog.GetConfigInfo().contrastTimeout);

    check->setChecked(false);
    EXPECT_FALSE(time->isEnabled());
    Child<TesselGUIToolkit::CLineEdit>(&dialog, "m_pEditContrastLevel")->setText(QStringLiteral("9"));
    T::SetExecHandler([](QDialog* d) { T::ClickConfirm(d); });
    ASSERT_EQ(QDialog::Accepted, dialog.exec()) << "fields of a switched-off comparison are not checked";
    EXPECT_EQ(9, dialog.GetConfigInfo().contrastLevel);
    EXPECT_FALSE(dialog.GetConfigInfo().fingerVerify);
}

TEST_F(IdCardReadConfigTest, TheButtonsShowInTheReadersLanguageOnlyAndCancelStoresNothing)
{
    {
        CPersonelBasic basic;
        basic.show();
        EXPECT_FALSE(basic.CardReadConfigButton()->isVisible());
        EXPECT_FALSE(basic.IDCardImportButton()->isVisible());
    }
    m_controller->SetClientLanguage(1);
    CPersonelBasic basic;
    basic.show();
    EXPECT_TRUE(basic.CardReadConfigButton()->isVisible());
    EXPECT_TRUE(basic.IDCardImportButton()->isVisible());
    basic.HideExtraFields();
    EXPECT_FALSE(basic.CardReadConfigButton()->isVisible());
    EXPECT_FALSE(basic.IDCardImportButton()->isVisible());
    // The guide's short form has no birthday, birth place and e-mail rows either; the name,
    // gender and phone stay.
    for (const char* hidden : {"label_8", "m_pBirthDate", "label_19", "m_pEditBirthPlace", "label_5", "m_pEditEmail"})
        EXPECT_FALSE(Child<QWidget>(&basic, hidden)->isVisible()) << hidden;
    for (const char* shown : {"m_pEditName", "m_pRadioMale", "m_pRadioFemale", "label_7", "m_pEditPhone"})
        EXPECT_TRUE(Child<QWidget>(&basic, shown)->isVisible()) << shown;

    RunFromBasicTab([](CIdCardReadConfig* d) {
        Child<TesselGUIToolkit::CComboBox>(d, "m_pIDCardReaderTypeBox")->setCurrentIndex(1);
        T::ClickCancel(d);
    });
    EXPECT_EQ(std::string(), Stored());
    EXPECT_FALSE(Settings().m_bHasConfig);
}

// In the person dialog at the reader's language the two ID-card buttons stand under the name in
// the field column, each with its whole text, and leave the label column empty.
TEST_F(IdCardReadConfigTest, TheIDCardButtonsStandWholeInTheFieldColumn)
{
    // In the module's own font, as the host shows the dialog.
    struct FontBack {
        QFont font = QApplication::font();
        ~FontBack() { QApplication::setFont(font); }
    } back;
    ApplyModuleFont();
    m_controller->SetClientLanguage(1);
    CAddPersonel dialog(std::string("org"), false, nullptr);
    dialog.show();
    QApplication::processEvents();
    CPersonelBasic* basic = dialog.BasicWidget();
    QWidget* name = basic->NameEdit();
    QWidget* import = basic->IDCardImportButton();
    QWidget* config = basic->CardReadConfigButton();
    ASSERT_TRUE(import->isVisible() && config->isVisible());
    const auto at = [&dialog](const QWidget* w) { return QRect(w->mapTo(&dialog, QPoint()), w->size()); };
    EXPECT_EQ(at(name).left(), at(import).left()) << "the row starts in the field column";
    EXPECT_LT(at(name).bottom(), at(import).top()) << "under the name";
    EXPECT_EQ(at(import).top(), at(config).top());
    EXPECT_LT(at(import).right(), at(config).left());
    EXPECT_LE(at(config).right(), at(name).right()) << "both within the field column";
    for (QWidget* button : {import, config}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_GE(button->width(), button->sizeHint().width()) << "the whole text";
        EXPECT_TRUE(dialog.rect().contains(at(button)));
    }
}

// The name becomes a picture's file name in a face export: the characters that break a file
// name cannot be typed, the backslash as well as the slash.
TEST_F(IdCardReadConfigTest, TheNameFieldRefusesTheCharactersOfPaths)
{
    CPersonelBasic basic;
    basic.show();
    auto* name = Child<QLineEdit>(&basic, "m_pEditName");
    struct Row {
        const char* name;
        QString typed;
        QString kept;
    };
    const Row rows[] = {
        {"a backslash", QStringLiteral("Al\\Bo"), QStringLiteral("AlBo")},
        {"a slash", QStringLiteral("Al/Bo"), QStringLiteral("AlBo")},
        {"a colon and a star", QStringLiteral("Al:*Bo"), QStringLiteral("AlBo")},
        {"letters, digits, dots and spaces", QStringLiteral("Ann Lee-2.0"), QStringLiteral("Ann Lee-2.0")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        name->clear();
        ASSERT_TRUE(DoorwardTest::TypeInto(name, row.typed));
        EXPECT_EQ(row.kept, name->text());
    }
}

} // namespace
