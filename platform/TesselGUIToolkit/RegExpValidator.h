#pragma once

#include <QRegExp>
#include <QValidator>

namespace TesselGUIToolkit {

// A validator for names and codes with one meaning for all three constructors: a maximum length
// in characters, control characters always refused, and a pattern that describes the refused
// characters (a trailing "{min,max}" or "{max}" on it sets the maximum length; the minimum is
// left to the page's own save check).
class CRegExpValidator : public QValidator {
    Q_OBJECT

public:
    CRegExpValidator(int maxLength, QObject* parent = nullptr);
    CRegExpValidator(int maxLength, const QRegExp& refused, QObject* parent = nullptr);
    CRegExpValidator(const QRegExp& refused, QObject* parent = nullptr);
    ~CRegExpValidator() override;

    State validate(QString& input, int& pos) const override;
    int GetMaxLength() const { return m_nMaxLength; }

private:
    void TakeRefused(const QRegExp& refused);

    int m_nMaxLength = -1; // -1: no limit
    QRegExp m_refused;
};

} // namespace TesselGUIToolkit
