/*
 * Declares a dialog that keeps the path and name of one picture beside the widgets of its form.
 * The picture goes in through SetPicture, the OK and Cancel slots take the user's decision, and
 * GetFilePath gives back the stored path.
 */
#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QString>

class QFrame;
class QGridLayout;
class QLabel;
class QValidator;

namespace TesselGUIToolkit {
class CValidateLineEdit;
}

namespace TesselPlayWindow {

// Names a snapshot just taken: confirming renames the picture file, cancelling deletes it.
class CCustomCaptureDialog : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CCustomCaptureDialog(QWidget* parent = nullptr);

    void SetPicture(const QString& path, const QString& name);
    void SetName(const QString& text);
    void SetNameValidator(QValidator* validator);
    QString GetFilePath() const { return m_strFilePath; }
    QString GetName() const;

    // The pointers start as null, so a widget that is not built yet can be told from one that is.
    struct Form {
        QWidget* layoutWidget = nullptr;
        QGridLayout* gridLayout = nullptr;
        QLabel* labelName = nullptr;
        TesselGUIToolkit::CValidateLineEdit* m_pEditName = nullptr;
        QLabel* label = nullptr;
        QLabel* m_pLabelPic = nullptr;
        QFrame* frame = nullptr;
    };
    // The reference is valid only while the dialog lives; the pointers are read-only through it,
    // the widgets behind them are not.
    const Form& GetForm() const { return ui; }

public slots:
    void OnOKBtnClicked();
    void OnCancelBtnClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetupUi(QWidget* content);
    void Refuse(const QString& text);

    Form ui;
    QString m_strFilePath;
    QString m_strFileName;
};

} // namespace TesselPlayWindow
