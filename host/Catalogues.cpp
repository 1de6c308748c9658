/*
 * Loads the English texts first and then at most one other language over them, walking the
 * locale's languages in order of preference.
 */
#include "Catalogues.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>

namespace {

bool Install(const QString& file, std::vector<std::unique_ptr<QTranslator>>& installed)
{
    auto catalogue = std::make_unique<QTranslator>();
    // The file check comes first because QTranslator::load falls back to shorter names: a missing
    // "doorward_de_CH.qm" could load "doorward_de.qm" and be reported under the wrong name.
    if (!QFileInfo(file).isFile() || !catalogue->load(file) || !QCoreApplication::installTranslator(catalogue.get()))
        return false;
    // Qt keeps only a bare pointer, so the caller's vector must hold the translator while its
    // texts are needed.
    installed.push_back(std::move(catalogue));
    return true;
}

} // namespace

QStringList InstallCatalogues(const QString& folder, const QLocale& locale,
                              std::vector<std::unique_ptr<QTranslator>>& installed)
{
    QStringList loaded;
    const QDir dir(folder);
    const QString english = dir.filePath(QStringLiteral("doorward_en.qm"));
    if (Install(english, installed))
        loaded << english;
    for (const QString& language : locale.uiLanguages()) {
        // "de-CH" is looked for as "de_CH", then "de"; English has its catalogue already.
        QString name = language;
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        // "zh_Hans_CN" gives "zh_Hans_CN" and "zh"; "zh_Hans" is not tried from it.
        const QStringList tries{name, name.section(QLatin1Char('_'), 0, 0)};
        // Stops the search, so with "en-US" before "de" German is not laid over English.
        if (tries.last() == QLatin1String("en") || tries.last() == QLatin1String("C"))
            break;
        for (const QString& code : tries) {
            const QString file = dir.filePath(QStringLiteral("doorward_%1.qm").arg(code));
            if (Install(file, installed)) {
                loaded << file;
                return loaded;
            }
        }
    }
    return loaded;
}
