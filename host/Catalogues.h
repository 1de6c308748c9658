#pragma once

#include <QLocale>
#include <QString>

#include <memory>
#include <vector>

class QTranslator;

// Installs the host's catalogues from folder: "doorward_en.qm", the English texts of the
// translation keys the module shows in place of words, and then the catalogue of the first of
// locale's languages that the folder holds ("doorward_<language>.qm"). Qt asks the catalogue
// installed last first, so a catalogue of another language always wins over the English one.
// The installed catalogues are kept in installed; the names of the files loaded are returned.
QStringList InstallCatalogues(const QString& folder, const QLocale& locale,
                              std::vector<std::unique_ptr<QTranslator>>& installed);
