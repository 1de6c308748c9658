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

bool EndsElided(const QString& text)
{
    return text.endsWith(QStringLiteral("...")) || text.endsWith(QChar(0x2026));
}

// A text shortened on purpose: its tool tip holds the whole text, and what shows is the
// beginning of it. A text shortened at words keeps its first word whole.
bool ShortenedOnPurpose(const QString& text, const QString& toolTip)
{
    if (!EndsElided(text) || toolTip.isEmpty())
        return false;
    QString head = text;
    head.chop(text.endsWith(QChar(0x2026)) ? 1 : 3);
    if (head.isEmpty() || !toolTip.startsWith(head))
        return false;
    if (text.endsWith(QChar(0x2026)))
        return head.startsWith(toolTip.section(QLatin1Char(' '), 0, 0));
    return true;
}

// Where a size that is fixed on purpose leaves a widget narrower than what it holds: such a layout
// may be narrower than it needs, and only that.
struct FixedWidthCut {
    const char* where;
    const char* why;
};
const FixedWidthCut kFixedWidthCuts[] = {
    {"Doorward::CWeekPlanDialog/WeekPlanPublicFrame",
     "the week editor keeps its fixed 768 pixels in the add-week-plan dialog fixed at 740: its right end is clipped"},
};

bool FixedWidthCutAt(const QString& where, int needHigh, int roomHigh)
{
    for (const FixedWidthCut& cut : kFixedWidthCuts) {
        if (where.startsWith(QLatin1String(cut.where)) && needHigh <= roomHigh)
            return true;
    }
    return false;
}

// The faults the host's text report lists: one line each.
QStringList Faults(const QString& report, const QSet<QString>& keys)
{
    QStringList faults;
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("no text report")};
    QTextStream in(&file);
    in.setCodec("UTF-8");
    int lines = 0;
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char('\t'));
        if (f.size() < 8)
            continue;
        ++lines;
        const QString kind = f[0], where = Unescaped(f[1]), text = Unescaped(f[6]), tip = Unescaped(f[7]);
        if (keys.contains(text))
            faults << QStringLiteral("key shown: %1 \"%2\" at %3").arg(kind, text, where);
        if (kind == QLatin1String("item") || kind == QLatin1String("title"))
            continue;
        const int need = f[2].toInt(), room = f[3].toInt(), needHigh = f[4].toInt(), roomHigh = f[5].toInt();
        const bool cut = need > room || needHigh > roomHigh + 1;
        // What a shortened text shows must fit still.
        if (ShortenedOnPurpose(text, tip) && !cut)
            continue;
        // A hint inside an empty edit may shorten when its whole text is the edit's tool tip.
        if (kind == QLatin1String("placeholder") && tip == text)
            continue;
        if (cut && kind == QLatin1String("window"))
            faults << QStringLiteral("the window grows to %1x%2 for the %3x%4 asked: its page needs more room")
                          .arg(need)
                          .arg(needHigh)
                          .arg(room)
                          .arg(roomHigh);
        else if (cut && kind == QLatin1String("layout") && FixedWidthCutAt(where, needHigh, roomHigh))
            continue;
        else if (cut && kind == QLatin1String("layout"))
            faults << QStringLiteral("clipped: %1 needs %2x%3, has %4x%5")
                          .arg(where)
                          .arg(need)
                          .arg(needHigh)
                          .arg(room)
                          .arg(roomHigh);
        else if (cut)
            faults << QStringLiteral("cut: %1 \"%2\" needs %3x%4, has %5x%6 at %7")
                          .arg(kind, text)
                          .arg(need)
                          .arg(needHigh)
                          .arg(room)
                          .arg(roomHigh)
                          .arg(where);
        else if (EndsElided(text) && !tip.isEmpty() && !tip.startsWith(text.left(text.size() - 3)))
            faults << QStringLiteral("shortened without its whole text as tool tip: %1 \"%2\" at %3")
                          .arg(kind, text, where);
    }
    if (lines == 0)
        faults << QStringLiteral("the report lists no text");
    return faults;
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
            outcome.exitCode = r.process->exitCode();
            outcome.output = QString::fromUtf8(r.process->readAll());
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
