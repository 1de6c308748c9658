#pragma once

#include "logical/Database/PersonelSession.h"
#include "ui/Personel/IDCardInfo.h"

#include <QDate>
#include <QModelIndex>
#include <QWidget>

#include <map>
#include <string>

class QLabel;
class QLineEdit;

namespace TesselGUIToolkit {
class CComboBox;
class CCombination_Model;
class CMultilevelComboBox;
class CSpinBox;
class CValidateLineEditEx;
class CYearMonthDayEdit;
} // namespace TesselGUIToolkit

namespace Doorward {

class CCombinationDevModel;

// The extended information tab: country, city, job title, education, the hire period, the
// person's intercom binding (an indoor station of the host, or the analog indoor station
// behind an outdoor device reached by a room number), home address, nation and five remarks.
class CPersonelExtend : public QWidget {
    Q_OBJECT

public:
    // Remark n is kept under private index n.
    static constexpr int kFirstRemarkIndex = 1;
    static constexpr int kRemarkCount = 5;

    // orgId: the person's organisation; resident: the organisation page runs in the resident
    // scene, where only the outdoor devices bound to that organisation are offered.
    CPersonelExtend(const std::string& orgId, bool resident, QWidget* parent = nullptr);
    ~CPersonelExtend() override;

    void SetPersonelInfo(const PersonelInfo& info);
    void GetPersonelInfo(PersonelInfo* info) const;
    void SetPrivateData(const std::map<int, std::string>& data);
    // Indexes the tab does not edit stay as they were handed to SetPrivateData.
    void GetPrivateData(std::map<int, std::string>* data) const;
    bool CheckInput();
    // Takes the address (resident cards) and the country (foreigners' cards) of a read ID
    // card of the given kind (0 resident, 1 foreigner, 8 and 9 residence permits).
    void SetIDCardInfo(const IDCardInfo& card, const int& kind);
    QLineEdit* AddressEdit() const;
    QLineEdit* CountryEdit() const;
    TesselGUIToolkit::CMultilevelComboBox* BindDeviceCombo() const { return m_pComboxDev; }
    TesselGUIToolkit::CMultilevelComboBox* ParentDeviceCombo() const { return m_pComboBoxParentDevice; }

    // The translated country of a three-letter nationality code, matched exactly; empty for
    // a code the table does not hold.
    static QString GetCountryName(const QString& code);
    static bool IsNationalityCode(const QString& code);

private slots:
    void OnBandDeviceIndexChanged();
    void OnClearBindDevic(const QModelIndex& index);

private:
    void InitControls();
    QString CurrentMarker() const;
    void ClearBinding();
    void ShowParentRow(bool shown);
    void Notice(const QString& text);

    std::string m_strOrgID;
    bool m_bResident = false;
    TesselGUIToolkit::CValidateLineEditEx* m_pEditCountry = nullptr;
    TesselGUIToolkit::CValidateLineEditEx* m_pEditCity = nullptr;
    TesselGUIToolkit::CValidateLineEditEx* m_pEditTitle = nullptr;
    TesselGUIToolkit::CComboBox* m_pComboxEducation = nullptr;
    TesselGUIToolkit::CYearMonthDayEdit* m_pHiredDate = nullptr;
    TesselGUIToolkit::CSpinBox* m_pSpinBox = nullptr;
    QLabel* m_pLabelInDoor = nullptr;
    TesselGUIToolkit::CMultilevelComboBox* m_pComboxDev = nullptr;
    QLabel* m_pLabelParentDevice = nullptr;
    TesselGUIToolkit::CMultilevelComboBox* m_pComboBoxParentDevice = nullptr;
    QLabel* m_pLabelRoomNo = nullptr;
    TesselGUIToolkit::CValidateLineEditEx* m_pEditRoomNo = nullptr;
    TesselGUIToolkit::CValidateLineEditEx* m_pEditHomeAddress = nullptr;
    TesselGUIToolkit::CValidateLineEditEx* m_pEditNation = nullptr;
    TesselGUIToolkit::CValidateLineEditEx* m_pEditPrivate[kRemarkCount] = {};
    CCombinationDevModel* m_pDevModel = nullptr;
    TesselGUIToolkit::CCombination_Model* m_pParentModel = nullptr;
    // The operator pressed "Clear": saving unbinds the person from every device.
    bool m_bBindingCleared = false;
    // The stored station is not in the list: saving keeps the stored binding.
    bool m_bKeepStoredBinding = false;
    // The hire period as shown by SetPersonelInfo: saved unchanged, the stored times stay.
    QDate m_shownHiredDate;
    int m_nShownHiredYears = 0;
    int64_t m_nShownHiredStart = 0;
    int64_t m_nShownHiredEnd = 0;
    std::map<int, std::string> m_mapPrivate;
};

} // namespace Doorward
