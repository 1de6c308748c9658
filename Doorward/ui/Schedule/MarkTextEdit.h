#pragma once

#include "TesselGUIToolkit/TextEdit.h"

#include <QRegExp>
#include <QString>

namespace Doorward {

// The remark field of the schedule editors: refuses any change that brings in one of the
// characters a remark must not hold, and keeps the remark within 128 encoded bytes.
class CMarkTextEdit : public TesselGUIToolkit::CTextEdit {
    Q_OBJECT

public:
    explicit CMarkTextEdit(QWidget* parent = nullptr);
    ~CMarkTextEdit() override;

    static constexpr int kMaxBytes = 128;

private slots:
    void OnMarkTextChanged();

private:
    int EncodedLength(const QString& text) const;

    QRegExp m_regExp;
    QString m_strLastText;
};

} // namespace Doorward
