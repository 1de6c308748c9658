// The "Select Scene" dialog marks the chosen scene: exactly one picture shows its selected
// form, the chosen one, as the operator presses the pictures.
#include "ui/Personel/SceneSelect.h"

#include "GuiTestMode.h"
#include "OperatorDriver.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Doorward::CSceneSelect;

// Resource folder of the scene pictures; the file name is appended directly, so the closing slash
// is needed.
const QString kIcons = QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/");

// The picture file the label shows, among the scene's two forms; empty for anything else.
QString Shown(QLabel* label, const QString& normal, const QString& selected)
{
    // QImage equality also compares the pixel format, so the label's picture and the file are
    // brought to the same one first.
    const QImage shown =
        label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const QString& name : {normal, selected}) {
        if (shown == QImage(kIcons + name).convertToFormat(QImage::Format_ARGB32_Premultiplied))
            return name;
    }
    // The empty result matches neither file name, so a foreign picture fails the caller's
    // comparison.
    return QString();
}

TEST(SceneSelectTest, TheChosenScenesPictureAloneShowsItsSelectedForm)
{
    DoorwardTest::StartGuiTestMode();
    // The presses are run on a dialog already shown; scene is the number expected afterwards, 1
    // for resident and 2 for non-resident.
    struct Row {
        const char* name;
        std::function<void(CSceneSelect&)> presses;
        int scene;
    };
    // The first row pins the default, scene 2. The others start with the resident picture, because
    // a press that did nothing would otherwise go unnoticed.
    const std::vector<Row> rows = {
        {"no press", [](CSceneSelect&) {}, 2},
        {"the resident picture", [](CSceneSelect& d) { DoorwardTest::Click(d.ResidentPicture()); }, 1},
        {"resident, then non-resident",
         [](CSceneSelect& d) {
             DoorwardTest::Click(d.ResidentPicture());
             DoorwardTest::Click(d.NonResidentPicture());
         },
         2},
        {"resident, then its caption",
         [](CSceneSelect& d) {
             // Scene 1 is chosen first so that a caption press which switched the scene back would
             // show.
             DoorwardTest::Click(d.ResidentPicture());
             for (QLabel* caption : d.findChildren<QLabel*>())
                 if (caption->text() == QStringLiteral("Resident Mode"))
                     DoorwardTest::Click(caption);
         },
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new dialog for each row, so no choice carries over from the row before.
        CSceneSelect dialog;
        dialog.show();
        row.presses(dialog);
        EXPECT_EQ(dialog.GetScene(), row.scene);
        const bool resident = row.scene == 1;
        // Both pictures are checked, since choosing one scene must also return the other picture
        // to its normal form.
        EXPECT_EQ(Shown(dialog.ResidentPicture(), QStringLiteral("resident.png"), QStringLiteral("residentSel.png")),
                  resident ? QStringLiteral("residentSel.png") : QStringLiteral("resident.png"));
        EXPECT_EQ(
            Shown(dialog.NonResidentPicture(), QStringLiteral("nresident.png"), QStringLiteral("nresidentSel.png")),
            resident ? QStringLiteral("nresident.png") : QStringLiteral("nresidentSel.png"));
    }
}

} // namespace
