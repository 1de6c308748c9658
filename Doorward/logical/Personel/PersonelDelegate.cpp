#include "logical/Personel/PersonelDelegate.h"

#include <cstring>
#include <map>

namespace Doorward {

namespace {

// A fixed-width field up to its first zero byte, never past its end.
template <size_t N> std::string Text(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

const std::string& Text(const std::string& field)
{
    return field;
}

} // namespace

CPersonelDelegate::CPersonelDelegate(const CRefPtr<CPersonel>& personel) : m_pPersonel(personel) {}

CPersonelDelegate::~CPersonelDelegate() = default;

std::string CPersonelDelegate::GetPersonelName()
{
    return m_pPersonel ? m_pPersonel->GetPersonelName() : std::string();
}

std::string CPersonelDelegate::GetPersonelOrgID()
{
    return m_pPersonel ? m_pPersonel->GetPersonelOrgID() : std::string();
}

std::string CPersonelDelegate::GetPersonelEmail()
{
    return m_pPersonel ? m_pPersonel->GetPersonelEmail() : std::string();
}

std::string CPersonelDelegate::GetPersonelCode()
{
    return m_pPersonel ? m_pPersonel->GetPersonelCode() : std::string();
}

bool CPersonelDelegate::IsOrgnizationShift()
{
    return m_pPersonel && m_pPersonel->OrgnizationShift();
}

bool CPersonelDelegate::IsJoinAttendance()
{
    return m_pPersonel && m_pPersonel->JoinAttendance();
}

bool CPersonelDelegate::GetPersonelInfo(orvane::PersonelRecord& record)
{
    if (!m_pPersonel)
        return false;
    FillPersonelRecord(*m_pPersonel, record, FullForm);
    return true;
}

int CPersonelDelegate::GetFingerprintCount()
{
    return m_pPersonel ? CountFingerprints(*m_pPersonel) : 0;
}

int CPersonelDelegate::GetReserved()
{
    return 0;
}

// A null observer is refused here: the host reads the answer, and no list operation may
// report success for it.
bool CPersonelDelegate::RegisterObserver(orvane::IPersonelObserver* observer)
{
    return m_pPersonel && observer && m_pPersonel->RegisterObserver(observer);
}

bool CPersonelDelegate::UnregisterObserver(orvane::IPersonelObserver* observer)
{
    return m_pPersonel && observer && m_pPersonel->UnregisterObserver(observer);
}

bool CPersonelDelegate::SyncUnregisterObserver(orvane::IPersonelObserver* observer)
{
    return m_pPersonel && observer && m_pPersonel->SyncUnregisterObserver(observer);
}

void CPersonelDelegate::FillPersonelRecord(const CPersonel& personel, orvane::PersonelRecord& record, RecordForm form)
{
    PersonelInfo info;
    personel.GetPersonelInfo(info);
    record.PersonelID = Text(info.PersonelID);
    record.PersonelName = Text(info.PersonelName);
    record.PersonelOrgID = Text(info.PersonelOrgID);
    record.PersonelCode = Text(info.PersonelCode);
    record.PersonelGender = info.PersonelGender;
    record.PersonelBirthDate = Text(info.PersonelBirthDate);
    record.Credentials = info.Credentials;
    record.CredentialsNo = Text(info.CredentialsNo);
    record.Education = info.Education;
    record.Country = Text(info.Country);
    record.City = Text(info.City);
    record.PersonelPhone = Text(info.PersonelPhone);
    record.PersonelEmail = Text(info.PersonelEmail);
    record.HomeAddress = Text(info.HomeAddress);
    record.HiredStartDate = info.HiredStartDate;
    record.JoinAttendance = info.JoinAttendance;
    record.OrgnizationShift = info.OrgnizationShift;
    if (form == FullForm)
        record.PersonelPost = Text(info.PersonelPost);
}

int CPersonelDelegate::CountFingerprints(const CPersonel& personel)
{
    std::map<int, FingerData> fingers;
    personel.GetFingerprints(fingers);
    return static_cast<int>(fingers.size());
}

} // namespace Doorward
