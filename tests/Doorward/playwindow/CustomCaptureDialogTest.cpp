#include "GuiTestMode.h"
#include "TempHome.h"

#include "playwindow/CustomCaptureDialog.h"

#include "TesselGUIToolkit/ToolTip.h"
#include "Viewhub/PublicClientController.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>

using namespace TesselPlayWindow;

class CustomCaptureDialogTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        DoorwardTest::StartGuiTestMode();
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
        m_folder = m_home.Path() + "Playback/";
        QDir().mkpath(m_folder);
    }
    void TearDown() override
    {
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        TesselGUIToolkit::Testing::Reset();
    }
    QString MakeShot(const QString& name)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = m_folder + name;
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
    QString m_folder;
};

TEST_F(CustomCaptureDialogTest, NamesAreCheckedCutAndApplied)
{
    const QString refusedSeparator = "The name cannot contain \"/\" or \"\\\".";
    const QString e = QString::fromUtf8("\xC3\xA9"); // two bytes in UTF-8
    struct Row {
        const char* name;
        QString typed;
        QString tooltip;   // empty: accepted
        QString finalName; // when accepted
        int picType = 0;
    };
    const std::vector<Row> rows = {
        {"spaces only", "   ", "Input cannot be empty."},
        {"64 bytes", QString(64, 'a'), "", QString(60, 'a') + ".jpg"},
        {"65 bytes", QString(65, 'a'), "Input cannot exceed 64 characters."},
        {"own extension kept", "door.jpg", "", "door.jpg"},
        {"extension is case-sensitive", "door.JPG", "", "door.JPG.jpg"},
        {"bitmap type", "door", "", "door.bmp", 1},
        {"unchanged name", "Gate_20270101.jpg", "", "Gate_20270101.jpg"},
        {"existing target", "taken", "The file already exists. Please modify your name!"},
        {"slash", "../escape", refusedSeparator},
        {"backslash", "a\\b", refusedSeparator},
        {"multi-byte cut between characters", "x" + e.repeated(31), "", "x" + e.repeated(29) + ".jpg"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance()->SetSnapshotPicType(row.picType);
        const QString shot = MakeShot("Gate_20270101.jpg");
        MakeShot("taken.jpg");
        CCustomCaptureDialog dialog;
        dialog.SetName(row.typed);
        dialog.SetPicture(shot, "Gate_20270101.jpg");
        TesselGUIToolkit::CToolTip::HideText();
        dialog.GetConfirmBtn()->click();
        EXPECT_EQ(TesselGUIToolkit::CToolTip::CurrentText(), row.tooltip);
        if (row.tooltip.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.GetFilePath(), m_folder + row.finalName);
            EXPECT_TRUE(QFile::exists(m_folder + row.finalName));
        } else {
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.GetFilePath(), shot) << "the file is untouched";
            EXPECT_TRUE(QFile::exists(shot));
        }
        EXPECT_EQ(QDir(m_home.Path()).entryList(QDir::Files).size(), 0) << "nothing moved out of its folder";
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
    }
}

TEST_F(CustomCaptureDialogTest, CancelDeletesThePictureAndAWidePictureIsShownScaled)
{
    QImage wide(1920, 1080, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    const QString path = m_folder + "wide.jpg";
    ASSERT_TRUE(wide.save(path, "JPG"));
    CCustomCaptureDialog dialog;
    dialog.SetPicture(path, "wide.jpg");
    ASSERT_NE(dialog.GetForm().m_pLabelPic->pixmap(), nullptr);
    EXPECT_EQ(dialog.GetForm().m_pLabelPic->pixmap()->size(), QSize(380, 260));
    dialog.GetCancelBtn()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(path));
}
