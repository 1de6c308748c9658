#pragma once

#include "ui/Personel/AttendanceInfo.h"
#include "ui/Personel/IDCardInfo.h"
#include "ui/Personel/PersonelCredentialTabs.h"

#include "logical/Database/CardTableSession.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Personel/FingerData.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QPixmap>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QLabel;
class QPushButton;
class QTimer;

namespace TesselGUIToolkit {
class CTabWidget;
}

namespace Doorward {

class CAccessGroupTab;
class CAttendanceTab;
class CPersonelBasic;
class CPersonelExtend;

// The person dialog: gathers and checks a new person or the changes of one; its opener
// writes the result. It never writes to the stores itself.
class CAddPersonel : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    // Add mode.
    CAddPersonel(const std::string& strOrgID, bool bResident, QWidget* parent);
    // Modify mode.
    CAddPersonel(const QString& strPersonelID, const std::string& strOrgID, bool bResident, QWidget* parent);
    ~CAddPersonel() override;

    // The card, face and fingerprint tabs of every dialog built afterwards; empty: none.
    static void SetCredentialTabsFactory(PersonelCredentialTabsFactory factory);

    void GetPersonelInfo(PersonelInfo* out) const;
    void GetPhoto(std::string* out) const;
    void GetPrivateData(std::map<int, std::string>* out) const;
    void GetCardInfos(std::vector<CardInfo>* out) const;
    void GetAccessGroupIDs(std::vector<std::string>* out) const;
    void GetAttendanceInfo(AttendanceInfo* out) const;
    void GetFaceInfo(FaceTableRecord* out) const;
    void GetFingerprints(std::map<int, FingerData>* out) const;
    bool IsFaceChanged() const { return m_bFaceChanged; }
    void SetCardInfos(const std::vector<CardInfo>& cards);
    void SetFaceInfo(const FaceTableRecord& face);
    void SetFingerprints(const std::map<int, FingerData>& fingers);
    void SetOrgID(const std::string& orgId) { m_strOrgID = orgId; }
    void SetPersonelID(const QString& personelId) { m_strPersonelID = personelId; }
    bool CheckInput();

    CPersonelBasic* BasicWidget() const { return m_pWidgetBasic; }
    CPersonelExtend* ExtendTab() const { return m_pExtendTab; }
    CAccessGroupTab* AccessGroupTab() const { return m_pAccessGroupTab; }
    // Null in the resident scene.
    CAttendanceTab* AttendanceTab() const { return m_pAttendanceTab; }
    // The photo as hexadecimal text of its JPEG bytes, encoded in memory.
    static std::string PixmapToHexString(const QPixmap& pixmap);
    // Scales, shows and keeps a picture file as the photo; false (with a notice) when the
    // file is missing or no picture.
    bool LoadPhotoFile(const QString& path);
    // Scales a picture to the photo size, shows it and keeps it as the photo.
    void SetPhotoImage(const QImage& image);
    // The photo label's picture (tests look at it).
    QPixmap ShownPhoto() const;

    // The card kind of an ID-card record read by a reader of the given type, with its texts:
    // 0 a resident's card, 1 a foreigner's, 8 and 9 the residence permits; -1 a record of
    // another layout or reader, with nothing filled.
    static int ParseCertificateInfo(const TAMLIN_CERTIFICATE_INFO& record, int readerType, IDCardInfo* fields);

signals:
    void SignalContinueAddPersonel();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OnClickAdd();
    void OnUploadPhoto();
    void OnTakePhoto();
    void OnTabIndexChanged(int nIndex);
    void OnShowError(QString strErrorText);
    void OnShowIdCardTip(QString strErrorText);
    void OnTimeOut();
    void OnReceiveIDInfoImport(TAMLIN_CERTIFICATE_INFO struCertificateInfo);
    void OnClickContinue();

private:
    void Build(bool addMode);
    void CreateTabs();
    void ShowPhoto(const std::string& hex);
    void LoadPersonel(const std::string& personelId);
    void FillNewRecordDefaults();
    void ApplyAttendanceDefaults();
    void ResetForNextPersonel();
    void Notice(const QString& text);
    // Shows and keeps the record's photo; false when it could not be turned into a picture
    // (the photo stays as it was).
    bool DecodeIDPhoto(const TAMLIN_CERTIFICATE_INFO& record);

    QString m_strPersonelID;
    int m_nMode = 0;
    CPersonelBasic* m_pWidgetBasic = nullptr;
    QLabel* m_pLabelImage = nullptr;
    QPushButton* m_pBtnUpload = nullptr;
    QPushButton* m_pBtnTackPhoto = nullptr;
    TesselGUIToolkit::CTabWidget* m_pTabWidget = nullptr;
    TesselGUIToolkit::CTabWidget* m_pInnerTabWidget = nullptr;
    CAccessGroupTab* m_pAccessGroupTab = nullptr;
    CAttendanceTab* m_pAttendanceTab = nullptr;
    CPersonelExtend* m_pExtendTab = nullptr;
    std::unique_ptr<IPersonelCredentialTabs> m_pCredentials;
    PersonelInfo m_struPersonelInfo;
    std::vector<CardInfo> m_vecCards;
    std::vector<std::string> m_vecAccessGroups;
    std::string m_strPhoto;
    std::map<int, FingerData> m_mapFingers;
    std::map<int, std::string> m_mapPrivate;
    AttendanceInfo m_struAttendance;
    FaceTableRecord m_struFace;
    bool m_bFaceChanged = false;
    std::string m_strOrgID;
    bool m_bResident = false;
    QTimer* m_pTipTimer = nullptr;
    TAMLIN_CERTIFICATE_INFO m_struLastIDCard{};
};

} // namespace Doorward
