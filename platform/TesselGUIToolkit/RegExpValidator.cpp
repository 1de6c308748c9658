#include "TesselGUIToolkit/RegExpValidator.h"

#include <QRegularExpression>

namespace TesselGUIToolkit {

CRegExpValidator::CRegExpValidator(int maxLength, QObject* parent) : QValidator(parent), m_nMaxLength(maxLength) {}

CRegExpValidator::CRegExpValidator(int maxLength, const QRegExp& refused, QObject* parent)
    : QValidator(parent), m_nMaxLength(maxLength)
{
    TakeRefused(refused);
}

CRegExpValidator::CRegExpValidator(const QRegExp& refused, QObject* parent) : QValidator(parent)
{
    TakeRefused(refused);
}

CRegExpValidator::~CRegExpValidator() = default;

void CRegExpValidator::TakeRefused(const QRegExp& refused)
{
    QString pattern = refused.pattern();
    // An anchor after the repeat ("{1,20}$") changes nothing: every character is checked.
    static const QRegularExpression repeat(QStringLiteral("\\{(\\d*)(?:,(\\d*))?\\}\\$?$"));
    const QRegularExpressionMatch match = repeat.match(pattern);
    if (match.hasMatch()) {
        const QString max = match.capturedRef(2).isNull() ? match.captured(1) : match.captured(2);
        bool ok = false;
        const int n = max.toInt(&ok);
        if (ok && (m_nMaxLength < 0 || n < m_nMaxLength))
            m_nMaxLength = n;
        pattern.chop(match.capturedLength(0));
    }
    if (!pattern.isEmpty())
        m_refused = QRegExp(pattern, refused.caseSensitivity(), refused.patternSyntax());
}

QValidator::State CRegExpValidator::validate(QString& input, int&) const
{
    if (m_nMaxLength >= 0 && input.size() > m_nMaxLength)
        return Invalid;
    for (const QChar c : input) {
        if (c.category() == QChar::Other_Control)
            return Invalid;
        if (!m_refused.isEmpty() && m_refused.exactMatch(QString(c)))
            return Invalid;
    }
    return input.isEmpty() ? Intermediate : Acceptable;
}

} // namespace TesselGUIToolkit
