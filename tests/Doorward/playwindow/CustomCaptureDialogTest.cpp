/*
 * Exercises the dialog that names a captured picture already on disk: confirming renames the file
 * in its folder, cancelling deletes it, and a refused name leaves it alone with a tooltip as the
 * reason. Each test writes a real picture into a temporary folder, hands it to the dialog with
 * SetPicture and clicks the buttons from code, so the outcome can be read right after the click.
 * The picture type that decides the extension comes from the controller singleton, which the
 * fixture creates before and destroys after each test. The last test measures the laid-out form.
 */
#include "GuiTestMode.h"
#include "TempHome.h"

#include "playwindow/CustomCaptureDialog.h"

#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/ValidateLineEdit.h"
#include "Viewhub/PublicClientController.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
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
        // One level below the home folder, so that a name such as "../escape" would land in the
        // home itself, where the table test looks for stray files.
        m_folder = m_home.Path() + "Playback/";
        QDir().mkpath(m_folder);
    }
    void TearDown() override
    {
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        TesselGUIToolkit::Testing::Reset();
    }
    // Writes JPEG data whatever the name says. A failed save marks the test as failed but still
    // returns the path, since the asserting macros cannot be used in a function with a return
    // value.
    QString MakeShot(const QString& name, const QSize& size = QSize(64, 48))
    {
        QImage image(size, QImage::Format_RGB32);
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
        // Given to the controller before the dialog is built: in the rows 0 leads to ".jpg" and 1
        // to ".bmp".
        int picType = 0;
    };
    // The limit counts UTF-8 bytes: 64 pass, 65 do not. An accepted name is then cut to 60 bytes,
    // which with ".jpg" makes 64. The multi-byte row has 1 + 31 * 2 = 63 bytes and passes; byte 60
    // would be the first half of a character, so the cut falls back to 1 + 29 * 2 = 59. Keeping
    // the present name is no clash with an existing file.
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
        // The file that the typed name "taken" runs into once its extension is added.
        MakeShot("taken.jpg");
        CCustomCaptureDialog dialog;
        dialog.SetName(row.typed);
        dialog.SetPicture(shot, "Gate_20270101.jpg");
        // The tooltip text is shared by all dialogs; without clearing it, an accepted row could
        // read the refusal of the row before.
        TesselGUIToolkit::CToolTip::HideText();
        dialog.GetConfirmBtn()->click();
        EXPECT_EQ(TesselGUIToolkit::CToolTip::CurrentText(), row.tooltip);
        if (row.tooltip.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.GetFilePath(), m_folder + row.finalName);
            EXPECT_TRUE(QFile::exists(m_folder + row.finalName));
        } else {
            // A dialog that has not finished also reports the value of Rejected, so the check only
            // rules out acceptance.
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.GetFilePath(), shot) << "the file is untouched";
            EXPECT_TRUE(QFile::exists(shot));
        }
        EXPECT_EQ(QDir(m_home.Path()).entryList(QDir::Files).size(), 0) << "nothing moved out of its folder";
        // Files renamed by one row would otherwise stay behind as existing targets for the next.
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
    }
}

TEST_F(CustomCaptureDialogTest, CancelDeletesThePictureAndAWidePictureIsShownScaled)
{
    const QString path = MakeShot("wide.jpg", QSize(1920, 1080));
    CCustomCaptureDialog dialog;
    dialog.SetPicture(path, "wide.jpg");
    ASSERT_NE(dialog.GetForm().m_pLabelPic->pixmap(), nullptr);
    // The picture is stretched to the field rather than kept in proportion: 1920 x 1080 at a width
    // of 380 would be only about 214 high.
    EXPECT_EQ(dialog.GetForm().m_pLabelPic->pixmap()->size(), QSize(380, 260));
    dialog.GetCancelBtn()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(path));
}

// The dialog shows a large picture and the name field whole: each cell of the form lies inside
// the form and the dialog, the picture keeps its 382 x 260, its caption stands beside its top
// and the frame stands below it.
TEST_F(CustomCaptureDialogTest, ThePictureAndTheNameFieldShowWhole)
{
    const QString path = MakeShot("large.jpg", QSize(1920, 1080));
    CCustomCaptureDialog dialog;
    dialog.SetName(QStringLiteral("large.jpg"));
    dialog.SetPicture(path, "large.jpg");
    dialog.show();
    // Lets the pending show and layout events run; positions read before that could be out of
    // date.
    QApplication::processEvents();
    const CCustomCaptureDialog::Form& form = dialog.GetForm();
    // The cells have different parents, so their positions can be compared only after mapping them
    // to the dialog's coordinates.
    auto inDialog = [&](const QWidget* w) { return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()); };
    // What the dialog shows of its content area.
    const QRect content = inDialog(form.layoutWidget->parentWidget()) & dialog.rect();
    const QRect name = inDialog(form.labelName);
    const QRect field = inDialog(form.m_pEditName);
    const QRect image = inDialog(form.label);
    const QRect picture = inDialog(form.m_pLabelPic);
    const QRect frame = inDialog(form.frame);
    struct Cell {
        const char* what;
        QRect rect;
    };
    for (const Cell& cell : {Cell{"name label", name}, Cell{"name field", field}, Cell{"image label", image},
                             Cell{"picture", picture}, Cell{"frame", frame}}) {
        SCOPED_TRACE(cell.what);
        const auto text = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
        };
        EXPECT_TRUE(inDialog(form.layoutWidget).contains(cell.rect))
            << text(cell.rect) << " not in the form " << text(inDialog(form.layoutWidget));
        EXPECT_TRUE(content.contains(cell.rect))
            << text(cell.rect) << " not in what the dialog shows " << text(content);
    }
    EXPECT_EQ(field.size(), QSize(379, 28));
    EXPECT_EQ(picture.size(), QSize(382, 260));
    // A label narrower than its size hint would cut its text.
    EXPECT_GE(name.width(), form.labelName->sizeHint().width());
    EXPECT_GE(image.width(), form.label->sizeHint().width());
    // QRect::right() is the last column inside the rectangle, so a strict comparison means that
    // the two share no column; bottom() works likewise for rows below.
    EXPECT_LT(name.right(), field.left());
    EXPECT_LT(image.right(), picture.left());
    // The caption stands at the top of the picture's row and at the left of its column.
    EXPECT_EQ(image.top(), picture.top());
    EXPECT_EQ(image.left(), inDialog(form.layoutWidget).left());
    EXPECT_LT(field.bottom(), picture.top());
    EXPECT_LT(picture.bottom(), frame.top()) << "the frame stands below the picture";
    ASSERT_NE(form.m_pLabelPic->pixmap(), nullptr);
    EXPECT_EQ(form.m_pLabelPic->pixmap()->size(), QSize(380, 260));
}
