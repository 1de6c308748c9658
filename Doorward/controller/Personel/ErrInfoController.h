#pragma once

#include <QObject>
#include <QStringList>

namespace Doorward {

// Collects the messages of one person import, each with the line of the file it concerns.
// One instance for the module (TesselGUIToolkit::CObjectSingleton); the import's pool worker
// adds to it only while the GUI thread waits for it, so it needs no lock.
class CErrInfoController : public QObject {
    Q_OBJECT

public:
    explicit CErrInfoController(QObject* parent = nullptr);

    void AddError(const QString& text);
    // "Line N:" followed by the text.
    void AddLineError(const QString& text, int line);
    void Clear() { m_errors.clear(); }
    QStringList GetErrors() const { return m_errors; }
    bool IsEmpty() const { return m_errors.isEmpty(); }

private:
    QStringList m_errors;
};

} // namespace Doorward
