#pragma once

#include "ui/Personel/Card/CardSenderDlg.h"

namespace Doorward {

// The card issuer settings as the organisation page offers them: the issuer dialog without
// its M1 card section.
class CCardReaderFrame : public CCardSenderDlg {
    Q_OBJECT

public:
    explicit CCardReaderFrame(QWidget* parent = nullptr);

signals:
    void SignalHideUI();

public slots:
    void OnInitCardreader();
    void OnCancel();
};

} // namespace Doorward
