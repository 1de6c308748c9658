// The texts the stand-in host shows over every page, tab and main dialog of the module, at the
// smallest supported window and at the default one: none is cut, none is a translation key.
#include "Catalogues.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "ProcessExit.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {

struct View {
    QString name, page, tab, dialog;
    // More host options the view needs (events to show, a client language), split at spaces.
    QStringList options;
};

void PrintTo(const View& view, std::ostream* os)
{
    *os << view.name.toStdString();
}

std::vector<View> Views()
{
    std::vector<View> views;
    QFile file(QStringLiteral(DOORWARD_VIEWS_FILE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return views;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('|'));
        views.push_back({parts.value(0), parts.value(1), parts.value(2), parts.value(3),
                         parts.value(4).split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    }
    return views;
}

// The translation keys: the sources of the English catalogue.
QSet<QString> Keys()
{
    QSet<QString> keys;
    QFile file(QStringLiteral(DOORWARD_CATALOGUE_SOURCE));
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("source"))
            keys.insert(xml.readElementText());
    }
    return keys;
}

QString Unescaped(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += next == QLatin1Char('t') ? QChar('\t') : next == QLatin1Char('n') ? QChar('\n') : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

const QChar kEllipsis(0x2026);

bool EndsElided(const QString& text)
{
    return text.endsWith(QStringLiteral("...")) || text.endsWith(kEllipsis);
}

// How a text named below may be shorter than its whole text, its tool tip.
enum class Shortening {
    // The first 8 characters and "..." for a text of 11 or more (the schedule buttons' helper).
    FirstCharacters,
    // Elided at the right to the given pixels, whatever room the widget has.
    AtPixels,
    // Elided at the right to the room the widget has.
    ToItsRoom,
    // Whole words kept from the start, and from the end where two buttons of a row would
    // otherwise read alike ("Batch…Card"), shown within the widget's room.
    AtWords,
    // Cut by a width fixed on purpose (a fixed column, tree or field): the view elides it; the
    // tool tip is the whole text.
    FixedWidth,
};

// The widgets whose texts may be shortened, by object name: the last names of their path (for
// an item, with the column after a colon), or "*" for any window.
struct NamedShortening {
    const char* window;
    const char* widget;
    Shortening how;
    int pixels;
    const char* why;
};
const NamedShortening kNamedShortenings[] = {
    // The schedule buttons' helper.
    {"*", "m_pBtnCopyToWeek", Shortening::FirstCharacters, 0, "week editor: Copy to Week"},
    {"*", "m_pBtnDelTime", Shortening::FirstCharacters, 0, "week editor: Delete Duration"},
    {"*", "m_pAddWeekPlan", Shortening::FirstCharacters, 0, "schedule page: Add Week Plan"},
    {"*", "m_pBtnAdd", Shortening::FirstCharacters, 0, "schedule trees: Add ..."},
    {"*", "m_pBtnDelete", Shortening::FirstCharacters, 0, "schedule trees: Delete ..."},
    // The door status period dialog elides its buttons to their widths.
    {"CStatusPeriodDlg", "*", Shortening::ToItsRoom, 0, "door status period dialog buttons"},
    // The dialogs' one-line tip beside their buttons, elided to its room.
    {"*", "TipLabel", Shortening::ToItsRoom, 0, "dialogs' tip line"},
    // The reader page's brush label, elided to 115 pixels.
    {"*", "m_pReaderAuthTypeLabel", Shortening::AtPixels, 115, "reader authentication brush label"},
    // The word-shortened rows: the person tool bar, the card tab's buttons, the advanced search
    // button and the reader authentication modes.
    {"*", "m_pBtnAddPersonel", Shortening::AtWords, 0, "person tool bar"},
    {"*", "m_pBtnEditPersonel", Shortening::AtWords, 0, "person tool bar"},
    {"*", "m_pBtnDelPersonel", Shortening::AtWords, 0, "person tool bar"},
    {"*", "m_pBtnChangeOrg", Shortening::AtWords, 0, "person tool bar"},
    {"*", "m_pBtnImport", Shortening::AtWords, 0, "person tool bar"},
    {"*", "m_pBtnExport", Shortening::AtWords, 0, "person tool bar"},
    {"*", "m_pBtnGetPersonel", Shortening::AtWords, 0, "person tool bar"},
    {"*", "m_pBtnBatchPersonel", Shortening::AtWords, 0, "person tool bar"},
    {"*", "m_pBtnBatchCard", Shortening::AtWords, 0, "person tool bar"},
    {"*", "m_pBtnModelFailFace", Shortening::AtWords, 0, "person tool bar"},
    {"*", "m_pBtnAdvancedSearch", Shortening::AtWords, 0, "person search row, at most 100 wide"},
    {"*", "m_pBtnAddCard", Shortening::AtWords, 0, "card tab"},
    {"*", "m_pBtnEditCard", Shortening::AtWords, 0, "card tab"},
    {"*", "m_pBtnDelCard", Shortening::AtWords, 0, "card tab"},
    {"*", "m_pBtnBindFinger", Shortening::AtWords, 0, "card tab"},
    {"*", "m_pBtnQRCode", Shortening::AtWords, 0, "card tab"},
    {"*", "m_pBtnBindFace", Shortening::AtWords, 0, "card tab"},
    {"*", "m_pBtnReportLoss", Shortening::AtWords, 0, "card tab"},
    {"*", "Doorward::CReaderAuthModeButton", Shortening::AtWords, 0, "reader modes, fixed 125 x 23"},
    // Widths fixed on purpose.
    {"Doorward::CAccessDownloadResult", "m_pTableView:2", Shortening::FixedWidth, 0,
     "download result, 120-pixel Result column"},
    {"*", "m_pGroupTreeView:0", Shortening::FixedWidth, 0, "schedule trees, 245 wide"},
    {"*", "m_pLineEditSearch", Shortening::FixedWidth, 0, "person search field, 160 wide"},
};

QString LastNames(const QString& where, int count)
{
    return where.section(QLatin1Char('/'), -count);
}

const NamedShortening* NamedAt(const QString& where)
{
    const QString window = where.section(QLatin1Char('/'), 0, 0);
    for (const NamedShortening& named : kNamedShortenings) {
        const QString widget = QLatin1String(named.widget);
        if (named.window != QLatin1String("*") && window != QLatin1String(named.window))
            continue;
        if (widget == QLatin1String("*") || LastNames(where, widget.count(QLatin1Char('/')) + 1) == widget)
            return &named;
    }
    return nullptr;
}

// What a text shows of its tool tip: the whole, its start ("Copy to ..."), or its start and end
// ("Batch…Card"). Empty when the text is not taken from the tool tip.
struct Cut {
    bool shortened = false;
    QString head, tail;
};
Cut CutOf(const QString& text, const QString& toolTip)
{
    Cut cut;
    if (toolTip.isEmpty() || text == toolTip)
        return cut;
    const int middle = text.indexOf(kEllipsis);
    if (EndsElided(text)) {
        cut.head = text.left(text.size() - (text.endsWith(kEllipsis) ? 1 : 3));
    } else if (middle >= 0 && text.indexOf(kEllipsis, middle + 1) < 0) {
        cut.head = text.left(middle);
        cut.tail = text.mid(middle + 1);
    } else {
        return cut;
    }
    cut.shortened = (!cut.head.isEmpty() || !cut.tail.isEmpty()) && toolTip.startsWith(cut.head) &&
                    toolTip.endsWith(cut.tail) && cut.head.size() + cut.tail.size() < toolTip.size();
    return cut;
}

bool AtWordEdges(const Cut& cut, const QString& toolTip)
{
    const bool headWhole = cut.head.isEmpty() || toolTip.at(cut.head.size()) == QLatin1Char(' ');
    const bool tailWhole = cut.tail.isEmpty() || toolTip.at(toolTip.size() - cut.tail.size() - 1) == QLatin1Char(' ');
    return headWhole && tailWhole;
}

// One line of the host's text report.
struct Line {
    QString kind, where, text, tip;
    int need = 0, room = 0, needHigh = 0, roomHigh = 0, longer = 0;
    // What the text would need showing its whole tool tip, and one more word of it (0: not known).
    int whole = 0, oneWordMore = 0;
};

// The faults of one shown text: a shortened text must be named above and shortened as its entry
// says; a cut one must be a fixed width's with its whole text as tool tip.
QStringList LineFaults(const Line& l)
{
    QStringList faults;
    const bool cut = l.need > l.room || l.needHigh > l.roomHigh + 1;
    const Cut shortened = CutOf(l.text, l.tip);
    const NamedShortening* named = NamedAt(l.where);
    const auto fault = [&](const QString& what) {
        faults << QStringLiteral("%1: %2 \"%3\" (tool tip \"%4\") needs %5x%6, has %7x%8 at %9")
                      .arg(what, l.kind, l.text, l.tip)
                      .arg(l.need)
                      .arg(l.needHigh)
                      .arg(l.room)
                      .arg(l.roomHigh)
                      .arg(l.where);
    };
    if (shortened.shortened) {
        if (!named) {
            fault(QStringLiteral("shortened with no reason named"));
            return faults;
        }
        bool right = false;
        switch (named->how) {
        case Shortening::FirstCharacters:
            right = l.tip.size() > 10 && l.text == l.tip.left(8) + QStringLiteral("...");
            break;
        case Shortening::AtPixels:
            right = shortened.tail.isEmpty() && l.need <= named->pixels && l.longer > named->pixels;
            break;
        case Shortening::ToItsRoom:
            right = shortened.tail.isEmpty() && !cut;
            break;
        case Shortening::AtWords:
            right = AtWordEdges(shortened, l.tip) && !cut;
            break;
        case Shortening::FixedWidth:
            right = false; // the view elides the whole text itself
            break;
        }
        if (!right) {
            fault(QStringLiteral("shortened otherwise than %1 asks").arg(QLatin1String(named->why)));
            return faults;
        }
        // Shortened to its room: with room for the whole text, or for one more word of it, it
        // was shortened for nothing.
        const bool toRoom = named->how == Shortening::ToItsRoom || named->how == Shortening::AtWords;
        if (toRoom && l.whole > 0 && l.whole <= l.room)
            fault(QStringLiteral("shortened though its whole text fits (it needs %1)").arg(l.whole));
        else if (named->how == Shortening::AtWords && l.oneWordMore > 0 && l.oneWordMore <= l.room)
            fault(QStringLiteral("shortened though one more word fits (it needs %1)").arg(l.oneWordMore));
        return faults;
    }
    if (!cut) {
        if (EndsElided(l.text) && !l.tip.isEmpty() && !l.tip.startsWith(l.text.left(l.text.size() - 3)))
            fault(QStringLiteral("shortened without its whole text as tool tip"));
        return faults;
    }
    if (named && named->how == Shortening::FixedWidth && l.tip == l.text)
        return faults;
    if (l.kind == QLatin1String("window"))
        faults << QStringLiteral("the window grows to %1x%2 for the %3x%4 asked: its page needs more room")
                      .arg(l.need)
                      .arg(l.needHigh)
                      .arg(l.room)
                      .arg(l.roomHigh);
    else if (l.kind == QLatin1String("layout"))
        faults << QStringLiteral("clipped: %1 needs %2x%3, has %4x%5")
                      .arg(l.where)
                      .arg(l.need)
                      .arg(l.needHigh)
                      .arg(l.room)
                      .arg(l.roomHigh);
    else if (named && named->how == Shortening::FixedWidth)
        fault(QStringLiteral("cut by its fixed width without its whole text as tool tip"));
    else
        fault(QStringLiteral("cut"));
    return faults;
}

// Buttons side by side that read alike cannot be told apart: no two buttons of one parent show
// the same shortened text.
QStringList AlikeFaults(const std::vector<Line>& lines)
{
    QStringList faults;
    QHash<QString, QString> seen; // parent path and shown text -> the first button's path
    for (const Line& l : lines) {
        if (l.kind != QLatin1String("button") || !CutOf(l.text, l.tip).shortened)
            continue;
        const QString parent = l.where.section(QLatin1Char('/'), 0, -2);
        const QString key = parent + QLatin1Char('\t') + l.text;
        const auto found = seen.constFind(key);
        if (found != seen.constEnd())
            faults << QStringLiteral("buttons alike: \"%1\" at %2 and at %3").arg(l.text, *found, l.where);
        else
            seen.insert(key, l.where);
    }
    return faults;
}

// The faults the lines of a host's text report list: one line each.
QStringList ReportFaults(const QStringList& report, const QSet<QString>& keys)
{
    QStringList faults;
    std::vector<Line> lines;
    for (const QString& text : report) {
        const QStringList f = text.split(QLatin1Char('\t'));
        if (f.size() < 9)
            continue;
        Line l;
        l.kind = f[0];
        l.where = Unescaped(f[1]);
        l.need = f[2].toInt();
        l.room = f[3].toInt();
        l.needHigh = f[4].toInt();
        l.roomHigh = f[5].toInt();
        l.text = Unescaped(f[6]);
        l.tip = Unescaped(f[7]);
        l.longer = f[8].toInt();
        l.whole = f.value(9).toInt();
        l.oneWordMore = f.value(10).toInt();
        lines.push_back(l);
        if (keys.contains(l.text))
            faults << QStringLiteral("key shown: %1 \"%2\" at %3").arg(l.kind, l.text, l.where);
        if (l.kind == QLatin1String("title"))
            continue;
        faults << LineFaults(l);
    }
    faults << AlikeFaults(lines);
    if (lines.empty())
        faults << QStringLiteral("the report lists no text");
    return faults;
}

QStringList Faults(const QString& report, const QSet<QString>& keys)
{
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("no text report")};
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QStringList lines;
    while (!in.atEnd())
        lines << in.readLine();
    return ReportFaults(lines, keys);
}

const char* const kSizes[] = {"1024x768", "1600x1000"};

// Every view starts with the files that its steps may open (a picture archive to import) in its
// data folder, as scripts/screenshots.sh lays them too.
bool LayViewFiles(const QString& dataFolder)
{
    const QDir from(QStringLiteral(DOORWARD_VIEW_FILES));
    if (!QDir().mkpath(dataFolder))
        return false;
    for (const QString& name : from.entryList(QDir::Files)) {
        if (!QFile::copy(from.filePath(name), QDir(dataFolder).filePath(name)))
            return false;
    }
    return true;
}

// What one host run over one view at one size left: its exit, its output and the faults its text
// report lists.
struct Outcome {
    bool finished = false;
    int exitCode = -1;
    QString output;
    QStringList faults;
};

QString OutcomeKey(const QString& view, const char* size)
{
    return view + QLatin1Char('@') + QLatin1String(size);
}

// Each host run takes a few seconds and the views are many, so the suite runs the hosts of every
// case selected to run several at a time before the first case, and each case reads its own.
class TextFitTest : public ::testing::TestWithParam<View> {
protected:
    static void SetUpTestSuite()
    {
        outcomes = new QHash<QString, Outcome>;
        const QSet<QString> keys = Keys();
        QSet<QString> wanted;
        const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        for (int i = 0; suite && i < suite->total_test_count(); ++i) {
            const ::testing::TestInfo* info = suite->GetTestInfo(i);
            if (info->should_run() && info->value_param())
                wanted.insert(QString::fromUtf8(info->value_param()));
        }
        struct Job {
            QString key;
            QStringList args;
        };
        std::vector<Job> jobs;
        QTemporaryDir root;
        if (!root.isValid())
            return;
        for (const View& view : Views()) {
            if (!wanted.contains(view.name))
                continue;
            for (const char* size : kSizes) {
                const QString folder = root.filePath(QString::number(jobs.size()));
                QStringList args{QStringLiteral("--data"),        folder + QStringLiteral("/data"),
                                 QStringLiteral("--size"),        QString::fromLatin1(size),
                                 QStringLiteral("--text-report"), folder + QStringLiteral("/texts.tsv"),
                                 QStringLiteral("--page"),        view.page};
                if (!view.tab.isEmpty())
                    args << QStringLiteral("--tab") << view.tab;
                if (!view.dialog.isEmpty())
                    args << QStringLiteral("--dialog") << view.dialog;
                args << view.options;
                // A folder without its files makes the view's case fail: its host does not run.
                if (LayViewFiles(folder + QStringLiteral("/data")))
                    jobs.push_back({OutcomeKey(view.name, size), args});
            }
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const int atOnce = std::max(1, QThread::idealThreadCount() / 2);
        struct Running {
            std::unique_ptr<QProcess> process;
            size_t job;
            QElapsedTimer clock;
        };
        std::vector<Running> running;
        size_t next = 0;
        const auto finish = [&](Running& r, bool finished) {
            Outcome& outcome = (*outcomes)[jobs[r.job].key];
            if (!finished) {
                r.process->kill();
                r.process->waitForFinished(5000);
            }
            outcome.finished = finished;
            outcome.output = QString::fromUtf8(r.process->readAll());
            outcome.exitCode = DoorwardTest::ExitCodeOf(r.process->exitCode(), outcome.output);
            const QString folder = root.filePath(QString::number(r.job));
            outcome.faults = Faults(folder + QStringLiteral("/texts.tsv"), keys);
            QDir(folder).removeRecursively();
        };
        while (next < jobs.size() || !running.empty()) {
            while (next < jobs.size() && running.size() < size_t(atOnce)) {
                Running r{std::make_unique<QProcess>(), next++, {}};
                r.process->setProcessEnvironment(env);
                r.process->setProcessChannelMode(QProcess::MergedChannels);
                r.process->start(QStringLiteral(DOORWARD_HOST_PROGRAM), jobs[r.job].args);
                r.clock.start();
                running.push_back(std::move(r));
            }
            // A host that has not ended after two minutes is stopped and its case fails.
            for (auto it = running.begin(); it != running.end();) {
                const bool ended = it->process->waitForFinished(20);
                if (ended || it->clock.elapsed() > 120000) {
                    finish(*it, ended);
                    it = running.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }

    static void TearDownTestSuite()
    {
        delete outcomes;
        outcomes = nullptr;
    }

    static QHash<QString, Outcome>* outcomes;
};

QHash<QString, Outcome>* TextFitTest::outcomes = nullptr;

TEST_P(TextFitTest, NoTextIsCutOrAKey)
{
    const View& view = GetParam();
    ASSERT_FALSE(Keys().isEmpty());
    ASSERT_TRUE(outcomes);
    for (const char* size : kSizes) {
        const auto found = outcomes->constFind(OutcomeKey(view.name, size));
        ASSERT_NE(found, outcomes->constEnd()) << view.name.toStdString() << " at " << size << ": no host run";
        const Outcome& outcome = *found;
        ASSERT_TRUE(outcome.finished) << view.name.toStdString() << " at " << size << ": no exit\n"
                                      << outcome.output.toStdString();
        ASSERT_EQ(outcome.exitCode, 0) << view.name.toStdString() << " at " << size << ":\n"
                                       << outcome.output.toStdString();
        EXPECT_TRUE(outcome.faults.isEmpty()) << view.name.toStdString() << " at " << size << ":\n  "
                                              << outcome.faults.join(QStringLiteral("\n  ")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Views, TextFitTest, ::testing::ValuesIn(Views()),
                         [](const ::testing::TestParamInfo<View>& info) {
                             QString name = info.param.name;
                             name.replace(QLatin1Char('-'), QLatin1Char('_'));
                             return name.toStdString();
                         });

// A report line as the host writes it.
QString ReportLine(const char* kind, const char* where, int need, int room, const char* text, const char* tip,
                   int longer = 0, int whole = 0, int oneWordMore = 0)
{
    return QStringLiteral("%1\t%2\t%3\t%4\t16\t20\t%5\t%6\t%7\t%8\t%9")
        .arg(QLatin1String(kind), QLatin1String(where))
        .arg(need)
        .arg(room)
        .arg(QString::fromUtf8(text), QString::fromUtf8(tip))
        .arg(longer)
        .arg(whole)
        .arg(oneWordMore);
}

TEST(TextFitFaults, OnlyNamedShorteningsPass)
{
    struct Row {
        const char* name;
        QString line;
        bool fault;
    };
    const Row rows[] = {
        {"a label shortened with its whole text as tool tip, named nowhere",
         ReportLine("label", "Dlg/widget/m_pLabelResident", 60, 100, "Resident…", "Resident Name", 70), true},
        {"the brush label elided to its 115 pixels",
         ReportLine("label", "Main/page/m_pReaderAuthTypeLabel", 112, 300, "Authentication Mode…",
                    "Authentication Mode Select Brush", 121),
         false},
        {"the brush label cut to 50 pixels",
         ReportLine("label", "Main/page/m_pReaderAuthTypeLabel", 48, 300, "Authen…", "Authentication Mode Select Brush",
                    56),
         true},
        {"Copy to Week as its first 8 characters",
         ReportLine("button", "Main/frame/m_pBtnCopyToWeek", 60, 70, "Copy to ...", "Copy to Week", 66), false},
        {"Copy to Week shortened to 6 characters",
         ReportLine("button", "Main/frame/m_pBtnCopyToWeek", 50, 70, "Copy t...", "Copy to Week", 56), true},
        {"a tool bar button shortened at a word",
         ReportLine("button", "Main/widget/m_pBtnBatchCard", 60, 70, "Batch…", "Batch Issue Card", 66), false},
        {"a tool bar button shortened inside a word",
         ReportLine("button", "Main/widget/m_pBtnBatchCard", 40, 70, "Bat…", "Batch Issue Card", 46), true},
        {"a tool bar button shortened in the middle at words",
         ReportLine("button", "Main/widget/m_pBtnBatchCard", 66, 70, "Batch…Card", "Batch Issue Card"), false},
        {"a tool bar button showing its last word alone",
         ReportLine("button", "Main/widget/m_pBtnBatchCard", 50, 70, "…Card", "Batch Issue Card"), false},
        {"a tool bar button showing the end of its last word",
         ReportLine("button", "Main/widget/m_pBtnBatchCard", 50, 70, "…ard", "Batch Issue Card"), true},
        {"a word-shortened button that still does not fit",
         ReportLine("button", "Main/widget/m_pBtnBatchCard", 80, 70, "Batch…", "Batch Issue Card", 86), true},
        {"a word-shortened button with no room for one more word",
         ReportLine("button", "Main/widget/m_pBtnBatchCard", 60, 70, "Batch…", "Batch Issue Card", 66, 120, 95), false},
        {"a word-shortened button with room for one more word",
         ReportLine("button", "Main/widget/m_pBtnBatchCard", 60, 110, "Batch…", "Batch Issue Card", 66, 120, 95), true},
        {"a word-shortened button with room for its whole text",
         ReportLine("button", "Main/widget/m_pBtnBatchCard", 60, 130, "Batch…", "Batch Issue Card", 66, 120, 95), true},
        {"a button shortened at both ends with room for its whole text",
         ReportLine("button", "Main/widget/m_pBtnBatchCard", 66, 130, "Batch…Card", "Batch Issue Card", 0, 120, 120),
         true},
        {"the tip line elided to its room",
         ReportLine("label", "Dlg/widget/TipLabel", 96, 100, "Select the door…", "Select the door and the time", 104,
                    180),
         false},
        {"the tip line elided with room for its whole text",
         ReportLine("label", "Dlg/widget/TipLabel", 96, 200, "Select the door…", "Select the door and the time", 104,
                    180),
         true},
        {"an item cut in a tree of free width",
         ReportLine("item", "Dlg/widget/m_pPersonTree:0", 90, 40, "Flat 101", ""), true},
        {"an item that fits", ReportLine("item", "Dlg/widget/m_pPersonTree:0", 90, 140, "Flat 101", ""), false},
        {"an item cut by the 245-pixel tree with its whole text as tool tip",
         ReportLine("item", "Main/groupBox/m_pGroupTreeView:0", 300, 220, "Default Disable Schedule Template",
                    "Default Disable Schedule Template"),
         false},
        {"an item cut by the 245-pixel tree without tool tip",
         ReportLine("item", "Main/groupBox/m_pGroupTreeView:0", 300, 220, "Default Disable Schedule Template", ""),
         true},
        {"an item of another column of a fixed-width view",
         ReportLine("item", "Main/groupBox/m_pGroupTreeView:1", 300, 220, "Default Disable Schedule Template",
                    "Default Disable Schedule Template"),
         true},
        {"the search field's hint cut by its 160 pixels, its tool tip the whole",
         ReportLine("placeholder", "Main/widget_2/m_pLineEditSearch", 190, 150, "Please input the name or card no.",
                    "Please input the name or card no."),
         false},
        {"another field's hint cut",
         ReportLine("placeholder", "Main/widget_2/m_pEditCardNo", 190, 150, "Please input the card no.",
                    "Please input the card no."),
         true},
        {"a text shortened with another text as tool tip",
         ReportLine("label", "Dlg/widget/m_pLabelState", 60, 100, "Loading...", "Wait for the device"), true},
    };
    for (const Row& row : rows) {
        const QStringList faults = ReportFaults({row.line}, {});
        EXPECT_EQ(!faults.isEmpty(), row.fault) << row.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(TextFitFaults, ShortenedButtonsOfOneRowDiffer)
{
    struct Row {
        const char* name;
        QStringList lines;
        bool fault;
    };
    const Row rows[] = {
        {"two buttons of one row shortened alike",
         {ReportLine("button", "Main/widget/m_pBtnBatchPersonel", 60, 70, "Batch…", "Batch Add Personel", 66),
          ReportLine("button", "Main/widget/m_pBtnBatchCard", 60, 70, "Batch…", "Batch Issue Card", 66)},
         true},
        {"the same two buttons shortened apart",
         {ReportLine("button", "Main/widget/m_pBtnBatchPersonel", 66, 70, "Batch…Personel", "Batch Add Personel"),
          ReportLine("button", "Main/widget/m_pBtnBatchCard", 60, 70, "Batch…Card", "Batch Issue Card")},
         false},
        {"alike buttons of two rows",
         {ReportLine("button", "Main/widget/m_pBtnBatchPersonel", 60, 70, "Batch…", "Batch Add Personel", 66),
          ReportLine("button", "Main/widget_2/m_pBtnBatchCard", 60, 70, "Batch…", "Batch Issue Card", 66)},
         false},
    };
    for (const Row& row : rows) {
        const QStringList faults = ReportFaults(row.lines, {});
        EXPECT_EQ(!faults.isEmpty(), row.fault) << row.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(TextFitList, NamesViews)
{
    EXPECT_GE(Views().size(), 1u) << DOORWARD_VIEWS_FILE;
}

// Every entry of the English catalogue is a key with an English text: none repeats its key and
// none is an English text already (those have spaces or start lower case only as keys do not).
TEST(Catalogues, TheEnglishCatalogueHoldsKeysOnly)
{
    const QSet<QString> keys = Keys();
    ASSERT_FALSE(keys.isEmpty());
    std::vector<std::unique_ptr<QTranslator>> installed;
    const QStringList loaded =
        InstallCatalogues(QStringLiteral(DOORWARD_CATALOGUE_FOLDER), QLocale(QLocale::English), installed);
    ASSERT_EQ(loaded.size(), 1);
    QFile file(QStringLiteral(DOORWARD_CATALOGUE_SOURCE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context;
    int checked = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            const QString key = xml.readElementText();
            EXPECT_FALSE(key.contains(QLatin1Char(' '))) << key.toStdString() << " is an English text, not a key";
            const QString shown = QCoreApplication::translate(context.toUtf8().constData(), key.toUtf8().constData());
            EXPECT_NE(shown, key) << context.toStdString() << "/" << key.toStdString();
            EXPECT_FALSE(shown.isEmpty()) << context.toStdString() << "/" << key.toStdString();
            ++checked;
        }
    }
    EXPECT_EQ(checked, keys.size());
    // A text that is English already has no entry.
    EXPECT_EQ(QCoreApplication::translate("collectUserAdvancedConfig", "Custom Wiegand"),
              QStringLiteral("Custom Wiegand"));
    EXPECT_EQ(QCoreApplication::translate("QObject", "Face"), QStringLiteral("Face"));
    for (auto& t : installed)
        QCoreApplication::removeTranslator(t.get());
}

TEST(Catalogues, AnotherLanguageWinsOverTheEnglishKeys)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(DOORWARD_CATALOGUE_FOLDER "/doorward_en.qm"),
                            dir.filePath(QStringLiteral("doorward_en.qm"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DOORWARD_GERMAN_CATALOGUE), dir.filePath(QStringLiteral("doorward_de.qm"))));
    struct Row {
        const char* name;
        QLocale locale;
        int loaded;
        const char* firstCard;
    };
    const Row rows[] = {
        {"english", QLocale(QLocale::English, QLocale::UnitedKingdom), 1, "Open Door with First Card"},
        {"german", QLocale(QLocale::German, QLocale::Switzerland), 2, "Tür mit erster Karte öffnen"},
        {"french, no catalogue", QLocale(QLocale::French), 1, "Open Door with First Card"},
    };
    for (const Row& row : rows) {
        std::vector<std::unique_ptr<QTranslator>> installed;
        EXPECT_EQ(InstallCatalogues(dir.path(), row.locale, installed).size(), row.loaded) << row.name;
        EXPECT_EQ(QCoreApplication::translate("collectUserAdvancedConfig", "AdvancedFunFirstCard"),
                  QString::fromUtf8(row.firstCard))
            << row.name;
        // A key the other catalogue leaves out still reads in English.
        EXPECT_EQ(QCoreApplication::translate("collectUserAdvancedConfig", "AdvancedFunAntiBack"),
                  QStringLiteral("Anti-passing Back"))
            << row.name;
        for (auto& t : installed)
            QCoreApplication::removeTranslator(t.get());
    }
}

} // namespace

// A host whose leak checker faulted by itself at exit is judged by the result it told first;
// a leak report, or a fault with no result told, keeps the exit code.
TEST(HostExitCode, TheCheckersOwnFaultTakesTheResultTheHostTold)
{
    const QString fault = QStringLiteral("Tracer caught signal 11: addr=0xd58\n"
                                         "==1==LeakSanitizer has encountered a fatal error.\n");
    struct Row {
        const char* name;
        int code;
        QString output;
        int expected;
    };
    const Row rows[] = {
        {"the checker faulted after the host told 0", 1, QStringLiteral("doorward-host: exit code 0\n") + fault, 0},
        {"the checker faulted after the host told 3", 1, QStringLiteral("doorward-host: exit code 3\n") + fault, 3},
        {"a leak report", 23,
         QStringLiteral("doorward-host: exit code 0\n") + fault +
             QStringLiteral("ERROR: LeakSanitizer: detected memory leaks\n"),
         23},
        {"no result told", 1, fault, 1},
        {"no fault", 2, QStringLiteral("doorward-host: exit code 0\n"), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DoorwardTest::ExitCodeOf(row.code, row.output), row.expected);
    }
}
