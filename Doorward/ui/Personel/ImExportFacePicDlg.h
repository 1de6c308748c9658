#pragma once

#include "logical/Personel/PersonelFaceImExportManager.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QString>

class QCheckBox;
class QLabel;
class QProgressBar;

namespace TesselGUIToolkit {
class CComboBox;
class CFilterLineEdit;
class CSecondarySortFilterModelEx;
class CStandardItemModel;
class CTreeView;
} // namespace TesselGUIToolkit

namespace Doorward {

class CLineEditWithBtn;

// The archive of a face picture import (mode 0) or export (mode 1), and for an import the
// device that checks the pictures first.
class CImExportFacePicDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    CImExportFacePicDlg(const QString& filePath, int mode, QWidget* parent);
    QString GetFilePath() const { return m_strFilePath; }
    QString GetSelectedDevice() const;

    CLineEditWithBtn* FileField() const { return m_FilePath; }
    QCheckBox* DeviceCheck() const { return m_pDeviceCheck; }
    TesselGUIToolkit::CComboBox* DeviceBox() const { return m_pComboxDevice; }

public slots:
    void OnConfirmed();

private slots:
    void OnLineEditClicked();
    void OnDeviceCheckChanged();

private:
    QLabel* m_pCaption = nullptr;
    QLabel* m_pTitle = nullptr;
    QLabel* m_pLabelSelectDev = nullptr;
    CLineEditWithBtn* m_FilePath = nullptr;
    TesselGUIToolkit::CComboBox* m_pComboxDevice = nullptr;
    QCheckBox* m_pDeviceCheck = nullptr;
    QLabel* m_plabel = nullptr;
    QString m_strFilePath;
    int m_nMode = 0;
};

// "Download Result": one row per picture of a running face import, with its outcome.
class CImportFaceResult : public TesselGUIToolkit::CBaseDialogWithBottom, public IFaceImExportObserver {
    Q_OBJECT

public:
    explicit CImportFaceResult(QWidget* parent);
    ~CImportFaceResult() override;

    void OnNotify(const IFaceImExportObserver::Param& param) override;

    TesselGUIToolkit::CStandardItemModel* Model() const { return m_pModel; }
    QProgressBar* ProgressBar() const { return m_pProgressBar; }

signals:
    void SignalUpdateImportFaceState(IFaceImExportObserver::Param param);

public slots:
    void OnUpdateFaceInportState(IFaceImExportObserver::Param struParam);
    void OnReapplyLineEditFilter(QString strText);
    void OnCancelDownload();

private:
    void EnsureTopRow();

    QLabel* m_pLabelTip = nullptr;
    QLabel* m_pLabelResult = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    TesselGUIToolkit::CFilterLineEdit* m_pFilterLineEdit = nullptr;
    TesselGUIToolkit::CTreeView* m_pTableView = nullptr;
    TesselGUIToolkit::CSecondarySortFilterModelEx* m_pProxy = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pModel = nullptr;
};

} // namespace Doorward
