#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/PicLabel.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QDir>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "ToolkitFixture.h"

using namespace TesselGUIToolkit;

namespace {

// A tile as the module derives it: it reaches the rows directly.
class CTile : public CPicLabel {
public:
    using CPicLabel::CPicLabel;
    CLabel* NameLabel() const { return m_pNameLabel; }
    CLineEdit* NameEdit() const { return m_pNameEdit; }
    CLabel* CardLabel() const { return m_pVirtualCardLabel; }
    CLineEdit* CardEdit() const { return m_pVirtualCardEdit; }
    int refreshed = 0;
    void RefreshTexts() override
    {
        ++refreshed;
        CPicLabel::RefreshTexts();
    }
};

class PicLabelTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        m_tile.resize(150, 250);
        m_tile.SetPicLableText("Enter Name", "Enter Virtual Card", "");
        m_tile.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_tile));
    }
    CTile m_tile;
};

TEST_F(PicLabelTest, EmptyRowsShowTheirPromptAndFilledRowsTheirText)
{
    EXPECT_EQ(m_tile.NameLabel()->text(), "Enter Name");
    m_tile.SetPicEditText("Ann", "", "");
    EXPECT_EQ(m_tile.NameLabel()->text(), "Ann");
    EXPECT_EQ(m_tile.CardLabel()->text(), "Enter Virtual Card");
    EXPECT_EQ(m_tile.NameEdit()->text(), "Ann");
    EXPECT_GT(m_tile.refreshed, 0); // the subclass's refresh runs
}

TEST_F(PicLabelTest, AClickOnARowEditsItOnlyInEditModeAndAChangeIsReported)
{
    m_tile.PutPicture(7u, QString());
    m_tile.SetPicEditText("Ann", "A1", "");
    QSignalSpy modified(&m_tile, &CPicLabel::SignalModifyPicInfo);

    emit m_tile.NameLabel()->SignalMouseClicked(); // not editable yet
    EXPECT_TRUE(m_tile.NameEdit()->isHidden());

    m_tile.SetPicLabelbEdit(true);
    emit m_tile.NameLabel()->SignalMouseClicked();
    EXPECT_FALSE(m_tile.NameEdit()->isHidden());
    EXPECT_TRUE(m_tile.NameLabel()->isHidden());

    emit m_tile.NameEdit()->SignalEditingFinished("Ann"); // unchanged: nothing reported
    EXPECT_EQ(modified.count(), 0);
    EXPECT_FALSE(m_tile.NameLabel()->isHidden());

    emit m_tile.CardLabel()->SignalMouseClicked();
    emit m_tile.CardEdit()->SignalEditingFinished("B2");
    ASSERT_EQ(modified.count(), 1);
    EXPECT_EQ(modified.at(0).at(0).toUInt(), 7u);
    EXPECT_EQ(modified.at(0).at(1).toString(), "Ann");
    EXPECT_EQ(modified.at(0).at(2).toString(), "B2");
    EXPECT_EQ(m_tile.CardLabel()->text(), "B2");

    // A subclass can cut the click-to-edit wiring by name.
    EXPECT_TRUE(QObject::disconnect(m_tile.NameLabel(), SIGNAL(SignalMouseClicked()), &m_tile, SLOT(OnShowNameEdit())));
    EXPECT_TRUE(QObject::disconnect(m_tile.NameEdit(), SIGNAL(SignalEditingFinished(QString)), &m_tile,
                                    SLOT(OnFocusOutNameEdit(QString))));
    emit m_tile.NameLabel()->SignalMouseClicked();
    EXPECT_TRUE(m_tile.NameEdit()->isHidden());
}

TEST_F(PicLabelTest, PictureCheckBoxSelectionAndClick)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("face.png");
    QPixmap face(40, 60);
    face.fill(Qt::green);
    ASSERT_TRUE(face.save(path));

    m_tile.PutPicture(3u, path);
    EXPECT_EQ(m_tile.GetLsh(), 3u);
    EXPECT_EQ(m_tile.GetPicPath(), path);
    EXPECT_EQ(m_tile.GetPixmap().size(), QSize(40, 60));
    m_tile.PutPicture(4u, dir.filePath("missing.png")); // keeps the picture shown
    EXPECT_EQ(m_tile.GetPixmap().size(), QSize(40, 60));
    EXPECT_EQ(m_tile.GetLsh(), 4u);

    const QImage shot = m_tile.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(75, 60)), QColor(Qt::green));

    EXPECT_FALSE(m_tile.GetCheckBoxVisible());
    m_tile.SetCheckBoxVisible(true);
    EXPECT_TRUE(m_tile.GetCheckBoxVisible());
    QSignalSpy checked(&m_tile, &CPicLabel::SignalPicCheckStateChanged);
    m_tile.SetChckBoxState(true);
    EXPECT_TRUE(m_tile.GetChckBoxState());
    EXPECT_EQ(checked.count(), 1);

    m_tile.SetSelected(true);
    EXPECT_TRUE(m_tile.IsSelected());
    QSignalSpy clicked(&m_tile, &CPicLabel::SignalPicLabelClicked);
    QTest::mouseClick(&m_tile, Qt::LeftButton, Qt::NoModifier, QPoint(75, 60));
    EXPECT_EQ(clicked.count(), 1);
    m_tile.SetTips("Ann, 2 pictures");
    EXPECT_EQ(m_tile.toolTip(), "Ann, 2 pictures");
}

} // namespace

namespace {

// Writes bytes to a file of the fixture folder.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// A JPEG padded with trailing bytes to an exact size (decoders ignore what follows the end).
QByteArray JpegOfSize(qint64 size)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    bytes.append(QByteArray(static_cast<int>(size - bytes.size()), '\0'));
    return bytes;
}

} // namespace

TEST(PicLabelLoading, OnlySmallRegularFilesOfBoundedPicturesLoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A blank 6000 x 6000 picture: a few kilobytes on disk, over a hundred megabytes decoded.
    QByteArray huge;
    {
        QImage blank(6000, 6000, QImage::Format_Mono);
        blank.fill(0);
        QBuffer buffer(&huge);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(blank.save(&buffer, "PNG"));
    }
    ASSERT_LT(huge.size(), 204800);
    ASSERT_TRUE(QDir(dir.path()).mkdir("a.jpg"));
    const std::string fifo = dir.filePath("b.jpg").toStdString();
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    struct Row {
        const char* name;
        QString path;
        bool loads;
    };
    const Row rows[] = {
        {"204,799 bytes", WriteFile(dir, "x.Jpg", JpegOfSize(204799)), true},
        {"204,800 bytes", WriteFile(dir, "y.jpg", JpegOfSize(204800)), false},
        {"a directory", dir.filePath("a.jpg"), false},
        {"a FIFO", dir.filePath("b.jpg"), false},
        {"a small file decoding huge", WriteFile(dir, "z.png", huge), false},
        {"missing", dir.filePath("none.jpg"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.loads, !CPicLabel::LoadTilePicture(row.path).isNull());
    }
}
