#pragma once

#include "logical/Database/PersonelSession.h"
#include "ui/Personel/IDCardInfo.h"

#include <QWidget>

#include <map>
#include <string>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;

namespace Doorward {

// The extended information tab: e-mail, job title, address, birth place, nation, country,
// city, education, the hire period and the free private-data lines.
class CPersonelExtend : public QWidget {
    Q_OBJECT

public:
    CPersonelExtend(const std::string& orgId, bool resident, QWidget* parent = nullptr);

    void SetPersonelInfo(const PersonelInfo& info);
    void GetPersonelInfo(PersonelInfo* info) const;
    void SetPrivateData(const std::map<int, std::string>& data);
    void GetPrivateData(std::map<int, std::string>* data) const;
    bool CheckInput();
    // Takes the address (resident cards) and the country (foreigners' cards) of a read ID
    // card of the given kind (0 resident, 1 foreigner, 8 and 9 residence permits).
    void SetIDCardInfo(const IDCardInfo& card, const int& kind);
    QLineEdit* AddressEdit() const { return m_pEditAddress; }
    QLineEdit* CountryEdit() const { return m_pEditCountry; }

    // The translated country of a three-letter nationality code, matched exactly; empty for
    // a code the table does not hold.
    static QString GetCountryName(const QString& code);
    static bool IsNationalityCode(const QString& code);

private:
    QLineEdit* m_pEditEmail = nullptr;
    QLineEdit* m_pEditPost = nullptr;
    QLineEdit* m_pEditAddress = nullptr;
    QLineEdit* m_pEditOrigin = nullptr;
    QLineEdit* m_pEditNation = nullptr;
    QLineEdit* m_pEditCountry = nullptr;
    QLineEdit* m_pEditCity = nullptr;
    QComboBox* m_pComboEducation = nullptr;
    QDateTimeEdit* m_pEditHireStart = nullptr;
    QDateTimeEdit* m_pEditHireEnd = nullptr;
    QLineEdit* m_pEditRemark = nullptr;
    std::map<int, std::string> m_mapPrivate;
};

} // namespace Doorward
