// The pictures that the host and the toolkit serve: every path in resources/pictures/pictures.map
// is a real picture, and every picture the code names is in that list.
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

#include "TesselGUIToolkit/GuiUtil.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

const QString kSourceDir = QStringLiteral(DOORWARD_SOURCE_DIR);

struct Entry {
    QString path;
    QString source;
    int line = 0;
};

std::vector<Entry> ReadMap()
{
    std::vector<Entry> entries;
    QFile file(kSourceDir + QStringLiteral("/resources/pictures/pictures.map"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    QTextStream in(&file);
    for (int line = 1; !in.atEnd(); ++line) {
        const QString text = in.readLine().trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = text.split(QRegularExpression(QStringLiteral("\\s+")));
        entries.push_back({fields.value(0), fields.value(1), line});
    }
    return entries;
}

// Why a picture is not a finished one, or empty when it is. The placeholders this tree used to
// carry were one-colour images and plain dots: one colour on a clear ground, filling a disc.
// Theme icons are often one colour too, but their strokes never fill a disc or the whole image.
QString Fault(const QImage& image)
{
    if (image.isNull() || image.width() * image.height() == 0)
        return QStringLiteral("missing");
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width();
    const int h = argb.height();
    QSet<QRgb> colours;
    QSet<QRgb> inked; // colours of the visible pixels, without their transparency
    QRect box;
    int visible = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            colours.insert(row[x]);
            if (qAlpha(row[x]) >= 128) {
                inked.insert(row[x] | 0xff000000u);
                box |= QRect(x, y, 1, 1);
                ++visible;
            }
        }
    }
    if (colours.size() == 1)
        return QStringLiteral("one colour, %1 x %2").arg(w).arg(h);
    if (visible == 0)
        return QStringLiteral("nothing visible");
    if (inked.size() > 1)
        return QString();
    if (box.width() * box.height() == visible && visible * 10 >= w * h * 9)
        return QStringLiteral("a plain block");
    // A disc: every pixel well inside the box's ellipse is inked, and none well outside it.
    const double cx = box.x() + box.width() / 2.0;
    const double cy = box.y() + box.height() / 2.0;
    const double rx = box.width() / 2.0;
    const double ry = box.height() / 2.0;
    if (box.width() < 4 || box.height() < 4 || qAbs(box.width() - box.height()) > 1)
        return QString();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            const double d = dx * dx + dy * dy;
            const bool ink = qAlpha(row[x]) >= 128;
            if ((d < 0.7 && !ink) || (d > 1.3 && ink))
                return QString();
        }
    }
    return QStringLiteral("a plain dot");
}

QImage Load(const QString& path)
{
    QImageReader reader(path);
    return reader.read();
}

TEST(PicturesTest, EveryListedPictureIsAFinishedPictureAndListedOnce)
{
    TesselGUIToolkit::InitPictures();
    const std::vector<Entry> entries = ReadMap();
    ASSERT_GT(entries.size(), 100u) << "the picture list could not be read";
    QStringList faults;
    QHash<QString, int> seen;
    for (const Entry& e : entries) {
        if (!e.path.startsWith(QLatin1String(":/")) || e.source.isEmpty())
            faults << QStringLiteral("line %1: not a resource path and a source").arg(e.line);
        if (seen.contains(e.path))
            faults << QStringLiteral("%1: listed on lines %2 and %3").arg(e.path).arg(seen.value(e.path)).arg(e.line);
        seen.insert(e.path, e.line);
        const QString fault = Fault(Load(e.path));
        if (!fault.isEmpty())
            faults << e.path + QStringLiteral(": ") + fault;
        // The busy pictures are played as animations.
        if (e.path.endsWith(QLatin1String(".gif")) && QImageReader(e.path).imageCount() < 2)
            faults << e.path + QStringLiteral(": a still picture");
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(PicturesTest, TheFaultCheckRejectsPlaceholdersAndKeepsDrawings)
{
    struct Row {
        const char* name;
        QImage image;
        bool finished;
    };
    QImage flat(24, 24, QImage::Format_ARGB32);
    flat.fill(qRgb(80, 140, 220));
    QImage dot(24, 24, QImage::Format_ARGB32);
    dot.fill(Qt::transparent);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if ((x - 12) * (x - 12) + (y - 12) * (y - 12) < 64)
                dot.setPixel(x, y, qRgb(80, 200, 120));
    const std::vector<Row> rows = {
        {"missing", QImage(), false},
        {"one colour", flat, false},
        {"plain dot", dot, false},
        {"theme icon", Load(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Add.png")), true},
        {"drawn background",
         Load(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Schedule/"
                             "ScheduleBackground.png")),
         true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Fault(row.image).isEmpty(), row.finished) << row.name << ": " << Fault(row.image).toStdString();
}

// Pictures drawn into a space of fixed size are drawn for that size, not stretched or squeezed
// into it: the guide's tip icon (16 x 16), the finger chart (the 409 x 215 widget less its 10-pixel
// margin) and the guide's small and large pictures.
TEST(PicturesTest, PicturesForAFixedSpaceHaveItsSize)
{
    struct Row {
        const char* path;
        QSize size;
    };
    const QString guide = QStringLiteral(":/Orvane/Guide/Images/Guide/AccessGuide/");
    const Row rows[] = {
        {"TipAccess.png", {16, 16}},
        {"AddPerson_S.png", {300, 215}},
        {"AddPerson_S_EN.png", {300, 215}},
        {"AddPerson_B.png", {1502, 601}},
        {"AddPerson_B_EN.png", {1502, 601}},
        // The access-group guide shows its pictures at the add-person guide's sizes.
        {"AccessGrp_S.png", {300, 215}},
        {"AccessGrp_S_EN.png", {300, 215}},
        {"AccessGrp_B.png", {1502, 601}},
        {"AccessGrp_B_EN.png", {1502, 601}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Load(guide + QLatin1String(row.path)).size(), row.size) << row.path;
    EXPECT_EQ(Load(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Personel/Hand.png")).size(),
              QSize(389, 195));
}

// How much of the second picture's ink lies where the first is clear (0 to 1): a picture only
// recoloured, or the same picture again, gives 0.
double InkBeyond(const QImage& first, const QImage& second)
{
    const QImage a = first.convertToFormat(QImage::Format_ARGB32);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32).scaled(a.size());
    int inked = 0;
    int beyond = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // Faint tints count: what is seen over a white ground.
            const QRgb p = b.pixel(x, y);
            const int alpha = qAlpha(p);
            const auto over = [alpha](int c) { return (c * alpha + 255 * (255 - alpha)) / 255; };
            const bool ink = 255 - std::min({over(qRed(p)), over(qGreen(p)), over(qBlue(p))}) >= 40;
            inked += ink;
            beyond += ink && qAlpha(a.pixel(x, y)) < 16;
        }
    }
    return inked ? double(beyond) / inked : 0.0;
}

// Pictures that stand for different things side by side are told apart by their shape, not by a
// colour alone: the chosen scene against the other one's normal form, reverse play against play.
TEST(PicturesTest, PicturesToBeToldApartDifferInShape)
{
    const QString icons = QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/");
    const QString bar = QStringLiteral(":/Orvane/Toolbar/Images/Public/Control/Toolbar/");
    const std::vector<std::pair<QString, QString>> rows = {
        {icons + QStringLiteral("resident.png"), icons + QStringLiteral("residentSel.png")},
        {icons + QStringLiteral("nresident.png"), icons + QStringLiteral("nresidentSel.png")},
        {bar + QStringLiteral("PlaySmall.png"), bar + QStringLiteral("ReversePlaySmall.png")},
    };
    for (const auto& row : rows) {
        const QImage first = Load(row.first);
        const QImage second = Load(row.second);
        ASSERT_FALSE(first.isNull() || second.isNull()) << row.second.toStdString();
        EXPECT_GE(InkBeyond(first, second), 0.25) << row.second.toStdString() << " against " << row.first.toStdString();
    }
}

TEST(PicturesTest, TheShapeCheckTellsARecolouredPictureFromAnotherShape)
{
    QImage play(16, 16, QImage::Format_ARGB32);
    play.fill(Qt::transparent);
    QImage blue = play;
    QImage mirrored = play;
    // A triangle pointing right, 12 pixels high, as the play button's.
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 2 + 2 * (6 - std::abs(2 * y - 15) / 2) - 1; ++x) {
            play.setPixel(x, y, qRgb(35, 38, 41));
            blue.setPixel(x, y, qRgb(61, 174, 233));
            mirrored.setPixel(15 - x, y, qRgb(35, 38, 41));
        }
    EXPECT_EQ(InkBeyond(play, play), 0.0);
    EXPECT_EQ(InkBeyond(play, blue), 0.0) << "a recoloured picture";
    EXPECT_GE(InkBeyond(play, mirrored), 0.25) << "the mirrored picture";
}

TEST(PicturesTest, TheThemesLicenceShipsWithItsIcons)
{
    QFile licence(QStringLiteral(":/Licences/breeze-icon-theme.copyright"));
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    const QByteArray text = licence.readAll();
    EXPECT_TRUE(text.contains("LGPL")) << text.left(200).toStdString();
}

// A picture the code asks for but the list lacks would show as nothing; so every picture name
// in the sources (a full resource path, a folder of them, or a file name joined to a folder)
// must match the list.
TEST(PicturesTest, EveryPictureTheCodeNamesIsListed)
{
    const std::vector<Entry> entries = ReadMap();
    ASSERT_FALSE(entries.empty());
    QSet<QString> paths;
    for (const Entry& e : entries)
        paths.insert(e.path);
    const auto anyEndsWith = [&](const QString& tail) {
        for (const QString& p : paths)
            if (p.endsWith(tail))
                return true;
        return false;
    };
    const auto anyStartsWith = [&](const QString& head) {
        for (const QString& p : paths)
            if (p.startsWith(head))
                return true;
        return false;
    };
    const QRegularExpression full(QStringLiteral(":/[A-Za-z0-9_./-]+\\.(png|gif)"));
    const QRegularExpression folder(QStringLiteral("\"(:/[A-Za-z0-9_./-]*/)\""));
    const QRegularExpression name(QStringLiteral("\"([A-Za-z0-9_/-]+\\.(png|gif))\""));
    QStringList faults;
    int named = 0;
    for (const char* top : {"Doorward", "platform", "host"}) {
        QDirIterator it(
            kSourceDir + QLatin1Char('/') + QLatin1String(top),
            {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qss"), QStringLiteral("*.ui")},
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            const QString where = file.mid(kSourceDir.size() + 1) + QStringLiteral(": ");
            for (auto m = full.globalMatch(text); m.hasNext();) {
                const QString path = m.next().captured(0);
                ++named;
                if (!paths.contains(path))
                    faults << where + path;
            }
            for (auto m = folder.globalMatch(text); m.hasNext();) {
                const QString head = m.next().captured(1);
                if (!anyStartsWith(head))
                    faults << where + head + QStringLiteral(" (a folder without pictures)");
            }
            for (auto m = name.globalMatch(text); m.hasNext();) {
                const QString tail = m.next().captured(1);
                ++named;
                if (!anyEndsWith(QLatin1Char('/') + tail))
                    faults << where + tail;
            }
        }
    }
    EXPECT_GT(named, 100) << "the sources were not found under " << kSourceDir.toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The import and export choices are shown as 70 x 70 icons; a smaller drawing would be blown up.
TEST(PicturesTest, TheImportAndExportChoicesAreDrawnAtTheSizeTheyAreShown)
{
    for (const char* name : {"import_personel.png", "import_face.png", "export_personel.png", "export_face.png"})
        EXPECT_EQ(
            Load(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Personel/") + QLatin1String(name)).size(),
            QSize(70, 70))
            << name;
}

} // namespace
