#pragma once

#include "logical/Database/PersonelSession.h"

#include <QWidget>

#include <map>
#include <string>

class QComboBox;
class QLineEdit;

namespace Doorward {

// The extended information tab: e-mail, job title, address, birth place, nation, country,
// city, education and the free private-data lines.
class CPersonelExtend : public QWidget {
    Q_OBJECT

public:
    CPersonelExtend(const std::string& orgId, bool resident, QWidget* parent = nullptr);

    void SetPersonelInfo(const PersonelInfo& info);
    void GetPersonelInfo(PersonelInfo* info) const;
    void SetPrivateData(const std::map<int, std::string>& data);
    void GetPrivateData(std::map<int, std::string>* data) const;
    bool CheckInput();

private:
    QLineEdit* m_pEditEmail = nullptr;
    QLineEdit* m_pEditPost = nullptr;
    QLineEdit* m_pEditAddress = nullptr;
    QLineEdit* m_pEditOrigin = nullptr;
    QLineEdit* m_pEditNation = nullptr;
    QLineEdit* m_pEditCountry = nullptr;
    QLineEdit* m_pEditCity = nullptr;
    QComboBox* m_pComboEducation = nullptr;
    QLineEdit* m_pEditRemark = nullptr;
    std::map<int, std::string> m_mapPrivate;
};

} // namespace Doorward
