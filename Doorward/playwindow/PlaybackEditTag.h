#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QModelIndex>
#include <QPointer>
#include <QString>

#include <ctime>

class QGridLayout;

namespace TesselGUIToolkit {
class CTableView;
}

namespace TesselPlayWindow {

class CSearchLabelFileController;

// The "Edit Tag" dialog: the tags of the current label search, renamed, deleted or jumped to.
class CPlaybackEditTag : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    CPlaybackEditTag(CSearchLabelFileController* pLabelController, QWidget* pParent = nullptr);
    ~CPlaybackEditTag() override;

    struct Form {
        QGridLayout* gridLayout = nullptr;
        TesselGUIToolkit::CTableView* m_pViewLog = nullptr;
    };
    const Form& GetForm() const { return ui; }

signals:
    void SignalSetPlaybackTime(time_t tmTime);

public slots:
    void OnClickAction(QModelIndex miIndex);
    void OnModifyName(QString strTagTime, QString strTagName);
    void OnUpdateTitle();

private:
    void SetupUi(QWidget* content);
    void ShowResult(bool ok, const QString& success, const QString& failure);

    Form ui;
    QPointer<CSearchLabelFileController> m_pLabelController;
    QString m_strCameraName;
};

} // namespace TesselPlayWindow
