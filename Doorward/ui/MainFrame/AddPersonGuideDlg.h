#pragma once

#include "logical/Database/CardTableSession.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Personel/FingerData.h"
#include "logical/RefPtr.h"

#include <QModelIndex>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QStandardItemModel;

namespace TesselGUIToolkit {
class CMultilevelComboBox;
}

namespace Viewhub {
class COrgnizationExModel;
}

namespace Doorward {

class CAddCardDialog;
class CAddPersonel;
class CGuideColumn;
class CGuideLabel;
class CGetherFaceDialog;
class CGetherFingerDialog;
class COrgnization;

// The add-person step of the host's first-use guide: the person's organisation, its outdoor
// device, the basic information and one card. Nothing is stored until the host asks whether
// the step is done (SaveGuidePersonel). A page of the guide's window, not a dialog: the keys it
// does not use (Escape, Return) are the guide window's.
class CAddPersonGuideDlg : public QWidget {
    Q_OBJECT

public:
    explicit CAddPersonGuideDlg(QWidget* parent = nullptr);
    ~CAddPersonGuideDlg() override;

    void StartGuidePage();
    // Stores the person (created on the first good call), its card and organisation, and
    // binds the chosen outdoor device. False, with the reason shown, when the step is not done.
    bool SaveGuidePersonel();
    bool ResetGuidePage();

    CAddPersonel* PersonForm() const { return m_pPersonForm; }
    TesselGUIToolkit::CMultilevelComboBox* OrgCombo() const { return m_combox_group; }
    TesselGUIToolkit::CMultilevelComboBox* DeviceCombo() const { return m_combox_ConnectDev; }
    QStandardItemModel* BindingModel() const { return m_pBindingModel; }
    std::string PersonelID() const { return m_strPersonelID; }
    bool IsNewPerson() const { return m_bNewPerson; }
    // The card the add-card dialog gave, for the guide's own tests and the host.
    void SetCard(const QString& cardNo, int64_t effective, int64_t expire);
    const std::map<int, FingerData>& Fingerprints() const { return m_mapFingerprints; }
    bool IsFaceGathered() const { return m_bFaceGathered; }
    QLabel* FingerPictureLabel() const { return m_label_finger; }
    QLabel* FacePictureLabel() const { return m_label_face; }
    CGuideLabel* GuidePicture() const;

signals:
    void SignalLabelClikced(bool bClikced);

public slots:
    void OnAddCardBtnClicked();
    void OnDelCardBtnClicked();
    void OnGetherFingerBtnClicked();
    void OnGetherFaceBtnClicked();
    void OnOrgChanged(QModelIndex index);
    void OnGuideLabelClicked(bool large);
    void OnBatchAddOrgStarted();
    void OnBatchAddOrgFinished();
    void OnBindingDevice(const QModelIndex& index);

private:
    void InitGuidePage();
    void InitOrgCombo();
    void RefreshBindingDevices();
    void MakePersonForm();
    void ShowCardRow();

    std::vector<CardInfo> m_vecCardInfos;
    std::map<int, FingerData> m_mapFingerprints;
    FaceTableRecord m_faceRecord;
    CAddPersonel* m_pPersonForm = nullptr;
    CRefPtr<COrgnization> m_pOrg;
    CAddCardDialog* m_pAddCardDlg = nullptr;
    CGetherFingerDialog* m_pGetherFingerDlg = nullptr;
    CGetherFaceDialog* m_pGetherFaceDlg = nullptr;
    bool m_bResidentScene = false;
    bool m_bNewPerson = true;
    bool m_bFaceGathered = false;
    Viewhub::COrgnizationExModel* m_pOrgModel = nullptr;
    std::string m_strPersonelID;
    QStandardItemModel* m_pBindingModel = nullptr;
    // What the organisation box shows while the host model rebuilds after a batch.
    QStandardItemModel* m_pEmptyOrgModel = nullptr;

    std::unique_ptr<CGuideColumn> m_pColumn;
    QFrame* m_frame_AddPerson = nullptr;
    TesselGUIToolkit::CMultilevelComboBox* m_combox_group = nullptr;
    TesselGUIToolkit::CMultilevelComboBox* m_combox_ConnectDev = nullptr;
    QLabel* m_label_ConnectDev = nullptr;
    QFrame* m_frame_Addperson = nullptr;
    QGridLayout* m_gridlayout = nullptr;
    QPushButton* m_pBtn_AddCard = nullptr;
    QLabel* m_label_CardNum = nullptr;
    QPushButton* m_pBtn_del = nullptr;
    QFrame* frame = nullptr;
    QFrame* frame_2 = nullptr;
    QPushButton* m_pBtn_Getherfinger = nullptr;
    QPushButton* m_pBtn_Gatherface = nullptr;
    QLabel* m_label_finger = nullptr;
    QLabel* m_label_face = nullptr;
};

} // namespace Doorward
