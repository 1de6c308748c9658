#include "ui/Personel/PersonelExtend.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Personel/FixedText.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ToolTip.h"

#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>

namespace Doorward {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("CPersonelExtend", text);
}

// The private-data line this tab edits.
constexpr int kRemarkIndex = 0;

struct Nationality {
    const char* code;
    const char* name;
};

// The nationality codes ID cards carry, in the order the country names are offered.
const Nationality kNationalities[] = {
    {"AFG", QT_TRANSLATE_NOOP("CPersonelExtend", "AFGHANISTAN")},
    {"ALB", QT_TRANSLATE_NOOP("CPersonelExtend", "ALBANIA")},
    {"DZA", QT_TRANSLATE_NOOP("CPersonelExtend", "ALGERIA")},
    {"ASM", QT_TRANSLATE_NOOP("CPersonelExtend", "AMERICAN SAMOA")},
    {"AND", QT_TRANSLATE_NOOP("CPersonelExtend", "ANDORRA")},
    {"AGO", QT_TRANSLATE_NOOP("CPersonelExtend", "ANGOLA")},
    {"AIA", QT_TRANSLATE_NOOP("CPersonelExtend", "ANGUILLA")},
    {"ATA", QT_TRANSLATE_NOOP("CPersonelExtend", "ANTARCTICA")},
    {"ATG", QT_TRANSLATE_NOOP("CPersonelExtend", "ANTIGUA AND BARBUDA")},
    {"ARG", QT_TRANSLATE_NOOP("CPersonelExtend", "ARGENTINA")},
    {"ARM", QT_TRANSLATE_NOOP("CPersonelExtend", "ARMENIA")},
    {"ABW", QT_TRANSLATE_NOOP("CPersonelExtend", "ARUBA")},
    {"AUS", QT_TRANSLATE_NOOP("CPersonelExtend", "AUSTRALIA")},
    {"AUT", QT_TRANSLATE_NOOP("CPersonelExtend", "AUSTRIA")},
    {"AZE", QT_TRANSLATE_NOOP("CPersonelExtend", "AZERBAIJAN")},
    {"BHS", QT_TRANSLATE_NOOP("CPersonelExtend", "BAHAMAS")},
    {"BHR", QT_TRANSLATE_NOOP("CPersonelExtend", "BAHRAIN")},
    {"BGD", QT_TRANSLATE_NOOP("CPersonelExtend", "BANGLADESH")},
    {"BRB", QT_TRANSLATE_NOOP("CPersonelExtend", "BARBADOS")},
    {"BLR", QT_TRANSLATE_NOOP("CPersonelExtend", "BELARUS")},
    {"BEL", QT_TRANSLATE_NOOP("CPersonelExtend", "BELGIUM")},
    {"BLZ", QT_TRANSLATE_NOOP("CPersonelExtend", "BELIZE")},
    {"BEN", QT_TRANSLATE_NOOP("CPersonelExtend", "BENIN")},
    {"BMU", QT_TRANSLATE_NOOP("CPersonelExtend", "BERMUDA")},
    {"BTN", QT_TRANSLATE_NOOP("CPersonelExtend", "BHUTAN")},
    {"BOL", QT_TRANSLATE_NOOP("CPersonelExtend", "BOLIVIA")},
    {"BIH", QT_TRANSLATE_NOOP("CPersonelExtend", "BOSNIA AND HERZEGOVINA")},
    {"BWA", QT_TRANSLATE_NOOP("CPersonelExtend", "BOTSWANA")},
    {"BVT", QT_TRANSLATE_NOOP("CPersonelExtend", "BOUVET ISLAND")},
    {"BRA", QT_TRANSLATE_NOOP("CPersonelExtend", "BRAZIL")},
    {"IOT", QT_TRANSLATE_NOOP("CPersonelExtend", "BRITISH INDIAN OCEAN TER-RITORY")},
    {"BRN", QT_TRANSLATE_NOOP("CPersonelExtend", "BRUNEI DARUSSALAM")},
    {"BGR", QT_TRANSLATE_NOOP("CPersonelExtend", "BULGARIA")},
    {"BFA", QT_TRANSLATE_NOOP("CPersonelExtend", "BURKINA FASO")},
    {"BDI", QT_TRANSLATE_NOOP("CPersonelExtend", "BURUNDI")},
    {"KHM", QT_TRANSLATE_NOOP("CPersonelExtend", "CAMBODIA")},
    {"CMR", QT_TRANSLATE_NOOP("CPersonelExtend", "CAMEROON")},
    {"CAN", QT_TRANSLATE_NOOP("CPersonelExtend", "CANADA")},
    {"CPV", QT_TRANSLATE_NOOP("CPersonelExtend", "CAPE VERDE")},
    {"CYM", QT_TRANSLATE_NOOP("CPersonelExtend", "CAYMAN ISLANDS")},
    {"CAF", QT_TRANSLATE_NOOP("CPersonelExtend", "CENTRAL AFRICA")},
    {"TCD", QT_TRANSLATE_NOOP("CPersonelExtend", "CHAD")},
    {"CHL", QT_TRANSLATE_NOOP("CPersonelExtend", "CHILE")},
    {"CHN", QT_TRANSLATE_NOOP("CPersonelExtend", "CHINA")},
    {"HKG", QT_TRANSLATE_NOOP("CPersonelExtend", "HONG KONG")},
    {"MAC", QT_TRANSLATE_NOOP("CPersonelExtend", "MACAU")},
    {"TWN", QT_TRANSLATE_NOOP("CPersonelExtend", "TAIWAN, PROVINCE OF CHINA")},
    {"CXR", QT_TRANSLATE_NOOP("CPersonelExtend", "CHRISTMAS ISLAND")},
    {"CCK", QT_TRANSLATE_NOOP("CPersonelExtend", "COCOS(KEELING) ISLANDS")},
    {"COL", QT_TRANSLATE_NOOP("CPersonelExtend", "COLOMBIA")},
    {"COM", QT_TRANSLATE_NOOP("CPersonelExtend", "COMOROS")},
    {"COG", QT_TRANSLATE_NOOP("CPersonelExtend", "CONGO")},
    {"COD", QT_TRANSLATE_NOOP("CPersonelExtend", "CONGO, THE DEMOCRATIC REPUBLIC OF THE")},
    {"COK", QT_TRANSLATE_NOOP("CPersonelExtend", "COOK ISLANDS")},
    {"CRI", QT_TRANSLATE_NOOP("CPersonelExtend", "COSTA RICA")},
    {"CIV", QT_TRANSLATE_NOOP("CPersonelExtend", "COTE D'IVOIRE")},
    {"HRV", QT_TRANSLATE_NOOP("CPersonelExtend", "CROATIA")},
    {"CUB", QT_TRANSLATE_NOOP("CPersonelExtend", "CUBA")},
    {"CYP", QT_TRANSLATE_NOOP("CPersonelExtend", "CYPRUS")},
    {"CZE", QT_TRANSLATE_NOOP("CPersonelExtend", "CZECH REPOUBLIC")},
    {"DNK", QT_TRANSLATE_NOOP("CPersonelExtend", "DENMARK")},
    {"DJI", QT_TRANSLATE_NOOP("CPersonelExtend", "DJIBOUTI")},
    {"DMA", QT_TRANSLATE_NOOP("CPersonelExtend", "DOMINICA")},
    {"DOM", QT_TRANSLATE_NOOP("CPersonelExtend", "DOMINICAN REPUBLIC")},
    {"TMP", QT_TRANSLATE_NOOP("CPersonelExtend", "EAST TIMOR")},
    {"ECU", QT_TRANSLATE_NOOP("CPersonelExtend", "ECUADOR")},
    {"EGY", QT_TRANSLATE_NOOP("CPersonelExtend", "EGYPT")},
    {"SLV", QT_TRANSLATE_NOOP("CPersonelExtend", "EL SALVADOR")},
    {"GNQ", QT_TRANSLATE_NOOP("CPersonelExtend", "EQUATORIAL GUINEA")},
    {"ERI", QT_TRANSLATE_NOOP("CPersonelExtend", "ERITREA")},
    {"EST", QT_TRANSLATE_NOOP("CPersonelExtend", "ESTONIA")},
    {"ETH", QT_TRANSLATE_NOOP("CPersonelExtend", "ETHIOPIA")},
    {"FLK", QT_TRANSLATE_NOOP("CPersonelExtend", "FALKLAND ISLANDS(MALVINAS)")},
    {"FRO", QT_TRANSLATE_NOOP("CPersonelExtend", "FAROE ISLANDS")},
    {"FJI", QT_TRANSLATE_NOOP("CPersonelExtend", "FIJI")},
    {"FIN", QT_TRANSLATE_NOOP("CPersonelExtend", "FINLAND")},
    {"FRA", QT_TRANSLATE_NOOP("CPersonelExtend", "FRANCE")},
    {"GUF", QT_TRANSLATE_NOOP("CPersonelExtend", "FRENCH GUIANA")},
    {"PYF", QT_TRANSLATE_NOOP("CPersonelExtend", "FRENCH POLYNESIA")},
    {"ATF", QT_TRANSLATE_NOOP("CPersonelExtend", "FRENCH SOUTHERN TERRITO-RIES")},
    {"GAB", QT_TRANSLATE_NOOP("CPersonelExtend", "GABON")},
    {"GMB", QT_TRANSLATE_NOOP("CPersonelExtend", "Gambia")},
    {"GEO", QT_TRANSLATE_NOOP("CPersonelExtend", "GEORGIA")},
    {"DEU", QT_TRANSLATE_NOOP("CPersonelExtend", "GERMANY")},
    {"GHA", QT_TRANSLATE_NOOP("CPersonelExtend", "GHANA")},
    {"GIB", QT_TRANSLATE_NOOP("CPersonelExtend", "GIBRALTAR")},
    {"GRC", QT_TRANSLATE_NOOP("CPersonelExtend", "GREECE")},
    {"GRL", QT_TRANSLATE_NOOP("CPersonelExtend", "GREENLAND")},
    {"GRD", QT_TRANSLATE_NOOP("CPersonelExtend", "GRENADA")},
    {"GLP", QT_TRANSLATE_NOOP("CPersonelExtend", "GUADELOUPE")},
    {"GUM", QT_TRANSLATE_NOOP("CPersonelExtend", "GUAM")},
    {"GTM", QT_TRANSLATE_NOOP("CPersonelExtend", "GUATEMALA")},
    {"GIN", QT_TRANSLATE_NOOP("CPersonelExtend", "GUINEA")},
    {"GNB", QT_TRANSLATE_NOOP("CPersonelExtend", "GUINE-BISSAU")},
    {"GUY", QT_TRANSLATE_NOOP("CPersonelExtend", "GUYANA")},
    {"HTI", QT_TRANSLATE_NOOP("CPersonelExtend", "HAITI")},
    {"HMD", QT_TRANSLATE_NOOP("CPersonelExtend", "HEARD ISLANDS AND MC DONALD ISLANDS")},
    {"HND", QT_TRANSLATE_NOOP("CPersonelExtend", "HONDURAS")},
    {"HUN", QT_TRANSLATE_NOOP("CPersonelExtend", "HUNGARY")},
    {"ISL", QT_TRANSLATE_NOOP("CPersonelExtend", "ICELAND")},
    {"IND", QT_TRANSLATE_NOOP("CPersonelExtend", "INDIA")},
    {"IDN", QT_TRANSLATE_NOOP("CPersonelExtend", "INDONESIA")},
    {"IRN", QT_TRANSLATE_NOOP("CPersonelExtend", "IRAN")},
    {"IRQ", QT_TRANSLATE_NOOP("CPersonelExtend", "IRAQ")},
    {"IRL", QT_TRANSLATE_NOOP("CPersonelExtend", "IRELAND")},
    {"ISR", QT_TRANSLATE_NOOP("CPersonelExtend", "ISRAEL")},
    {"ITA", QT_TRANSLATE_NOOP("CPersonelExtend", "ITALY")},
    {"JAM", QT_TRANSLATE_NOOP("CPersonelExtend", "JAMAICA")},
    {"JPN", QT_TRANSLATE_NOOP("CPersonelExtend", "JAPAN")},
    {"JOR", QT_TRANSLATE_NOOP("CPersonelExtend", "JORDAN")},
    {"KAZ", QT_TRANSLATE_NOOP("CPersonelExtend", "KAZAKHSTAN")},
    {"KEN", QT_TRANSLATE_NOOP("CPersonelExtend", "KENYA")},
    {"KIR", QT_TRANSLATE_NOOP("CPersonelExtend", "KIRIBATI")},
    {"PRK", QT_TRANSLATE_NOOP("CPersonelExtend", "KOREA,DEMOCRATIC PEOPLE'S REPUBLIC OF")},
    {"KOR", QT_TRANSLATE_NOOP("CPersonelExtend", "KOREA,REPUBLIC OF")},
    {"KWT", QT_TRANSLATE_NOOP("CPersonelExtend", "KUWAIT")},
    {"KGZ", QT_TRANSLATE_NOOP("CPersonelExtend", "KYRGYZSTAN")},
    {"LAO", QT_TRANSLATE_NOOP("CPersonelExtend", "LAOS")},
    {"LVA", QT_TRANSLATE_NOOP("CPersonelExtend", "LATVIA")},
    {"LBN", QT_TRANSLATE_NOOP("CPersonelExtend", "LEBANON")},
    {"LSO", QT_TRANSLATE_NOOP("CPersonelExtend", "LESOTHO")},
    {"LBR", QT_TRANSLATE_NOOP("CPersonelExtend", "LIBERIA")},
    {"LBY", QT_TRANSLATE_NOOP("CPersonelExtend", "LIBYA")},
    {"LIE", QT_TRANSLATE_NOOP("CPersonelExtend", "LIECHTENSTEIN")},
    {"LTU", QT_TRANSLATE_NOOP("CPersonelExtend", "LITHUANIA")},
    {"LUX", QT_TRANSLATE_NOOP("CPersonelExtend", "LUXEMBOURG")},
    {"MKD", QT_TRANSLATE_NOOP("CPersonelExtend", "MACEDONIA, THE FORMER YUGOSLAV REPUBLIC OF")},
    {"MDG", QT_TRANSLATE_NOOP("CPersonelExtend", "MADAGASCAR")},
    {"MWI", QT_TRANSLATE_NOOP("CPersonelExtend", "MALAWI")},
    {"MYS", QT_TRANSLATE_NOOP("CPersonelExtend", "MALAYSIA")},
    {"MDV", QT_TRANSLATE_NOOP("CPersonelExtend", "MALDIVES")},
    {"MLI", QT_TRANSLATE_NOOP("CPersonelExtend", "MALI")},
    {"MLT", QT_TRANSLATE_NOOP("CPersonelExtend", "MALTA")},
    {"MHL", QT_TRANSLATE_NOOP("CPersonelExtend", "MARSHALL ISLANDS")},
    {"MTQ", QT_TRANSLATE_NOOP("CPersonelExtend", "MARTINIQUE")},
    {"MRT", QT_TRANSLATE_NOOP("CPersonelExtend", "MAURITANIA")},
    {"MUS", QT_TRANSLATE_NOOP("CPersonelExtend", "MAURITIUS")},
    {"MYT", QT_TRANSLATE_NOOP("CPersonelExtend", "MAYOTTE")},
    {"MEX", QT_TRANSLATE_NOOP("CPersonelExtend", "MEXICO")},
    {"FSM", QT_TRANSLATE_NOOP("CPersonelExtend", "MICRONESIA, FEDERATED STATES OF")},
    {"MDA", QT_TRANSLATE_NOOP("CPersonelExtend", "MOLDOVA")},
    {"MCO", QT_TRANSLATE_NOOP("CPersonelExtend", "MONACO")},
    {"MNG", QT_TRANSLATE_NOOP("CPersonelExtend", "MONGOLIA")},
    {"MSR", QT_TRANSLATE_NOOP("CPersonelExtend", "MONTSERRAT")},
    {"MAR", QT_TRANSLATE_NOOP("CPersonelExtend", "MOROCCO")},
    {"MOZ", QT_TRANSLATE_NOOP("CPersonelExtend", "MOZAMBIQUE")},
    {"MMR", QT_TRANSLATE_NOOP("CPersonelExtend", "MYANMAR")},
    {"NAM", QT_TRANSLATE_NOOP("CPersonelExtend", "NAMIBIA")},
    {"NRU", QT_TRANSLATE_NOOP("CPersonelExtend", "NAURU")},
    {"NPL", QT_TRANSLATE_NOOP("CPersonelExtend", "NEPAL")},
    {"NLD", QT_TRANSLATE_NOOP("CPersonelExtend", "NETHERLANDS")},
    {"ANT", QT_TRANSLATE_NOOP("CPersonelExtend", "NETHERLANDS ANTILLES")},
    {"NCL", QT_TRANSLATE_NOOP("CPersonelExtend", "NEW CALEDONIA")},
    {"NZL", QT_TRANSLATE_NOOP("CPersonelExtend", "NEW ZEALAND")},
    {"NIC", QT_TRANSLATE_NOOP("CPersonelExtend", "NICARAGUA")},
    {"NER", QT_TRANSLATE_NOOP("CPersonelExtend", "NIGER")},
    {"NGA", QT_TRANSLATE_NOOP("CPersonelExtend", "NIGERIA")},
    {"NIU", QT_TRANSLATE_NOOP("CPersonelExtend", "NIUE")},
    {"NFK", QT_TRANSLATE_NOOP("CPersonelExtend", "NORFOLK ISLAND")},
    {"MNP", QT_TRANSLATE_NOOP("CPersonelExtend", "NORTHERN MARIANAS")},
    {"NOR", QT_TRANSLATE_NOOP("CPersonelExtend", "NORWAY")},
    {"OMN", QT_TRANSLATE_NOOP("CPersonelExtend", "OMAN")},
    {"PAK", QT_TRANSLATE_NOOP("CPersonelExtend", "PAKISTAN")},
    {"PLW", QT_TRANSLATE_NOOP("CPersonelExtend", "PALAU")},
    {"PST", QT_TRANSLATE_NOOP("CPersonelExtend", "PALESTINE")},
    {"PAN", QT_TRANSLATE_NOOP("CPersonelExtend", "PANAMA")},
    {"PNG", QT_TRANSLATE_NOOP("CPersonelExtend", "PAPUA NEW GUINEA")},
    {"PRY", QT_TRANSLATE_NOOP("CPersonelExtend", "PARAGUAY")},
    {"PER", QT_TRANSLATE_NOOP("CPersonelExtend", "PERU")},
    {"PHL", QT_TRANSLATE_NOOP("CPersonelExtend", "PHILIPPINES")},
    {"PCN", QT_TRANSLATE_NOOP("CPersonelExtend", "PITCAIRN ISLANDS GROUP")},
    {"POL", QT_TRANSLATE_NOOP("CPersonelExtend", "POLAND")},
    {"PRT", QT_TRANSLATE_NOOP("CPersonelExtend", "PORTUGAL")},
    {"PRI", QT_TRANSLATE_NOOP("CPersonelExtend", "PUERTO RICO")},
    {"QAT", QT_TRANSLATE_NOOP("CPersonelExtend", "QATAR")},
    {"REU", QT_TRANSLATE_NOOP("CPersonelExtend", "REUNION")},
    {"ROM", QT_TRANSLATE_NOOP("CPersonelExtend", "ROMANIA")},
    {"RUS", QT_TRANSLATE_NOOP("CPersonelExtend", "RUSSIAN FEDERATION")},
    {"RWA", QT_TRANSLATE_NOOP("CPersonelExtend", "RWANDA")},
    {"SHN", QT_TRANSLATE_NOOP("CPersonelExtend", "SAINT HELENA")},
    {"KNA", QT_TRANSLATE_NOOP("CPersonelExtend", "SAINT KITTS AND NEVIS")},
    {"LCA", QT_TRANSLATE_NOOP("CPersonelExtend", "SAINT LUCIA")},
    {"SPM", QT_TRANSLATE_NOOP("CPersonelExtend", "SAINT PIERRE AND MIQUELON")},
    {"VCT", QT_TRANSLATE_NOOP("CPersonelExtend", "SAINT VINCENT AND THE GRENADINES")},
    {"WSM", QT_TRANSLATE_NOOP("CPersonelExtend", "SAMOA")},
    {"SMR", QT_TRANSLATE_NOOP("CPersonelExtend", "SAN MARION")},
    {"STP", QT_TRANSLATE_NOOP("CPersonelExtend", "SAO TOME AND PRINCIPE")},
    {"SAU", QT_TRANSLATE_NOOP("CPersonelExtend", "SAUDI ARABIA")},
    {"SEN", QT_TRANSLATE_NOOP("CPersonelExtend", "SENEGAL")},
    {"SYC", QT_TRANSLATE_NOOP("CPersonelExtend", "SEYCHELLS")},
    {"SLE", QT_TRANSLATE_NOOP("CPersonelExtend", "SIERRA LEONE")},
    {"SGP", QT_TRANSLATE_NOOP("CPersonelExtend", "SINGAPORE")},
    {"SVK", QT_TRANSLATE_NOOP("CPersonelExtend", "SLOVAKIA")},
    {"SVN", QT_TRANSLATE_NOOP("CPersonelExtend", "SLOVENIA")},
    {"SLB", QT_TRANSLATE_NOOP("CPersonelExtend", "SOLOMON ISLANDS")},
    {"SOM", QT_TRANSLATE_NOOP("CPersonelExtend", "SOMALIA")},
    {"ZAF", QT_TRANSLATE_NOOP("CPersonelExtend", "SOUTH AFRICA")},
    {"SGS", QT_TRANSLATE_NOOP("CPersonelExtend", "SOUTH GEORGIA AND SOUTH SANDWICH ISLANDS")},
    {"ESP", QT_TRANSLATE_NOOP("CPersonelExtend", "SPAIN")},
    {"LKA", QT_TRANSLATE_NOOP("CPersonelExtend", "SRI LANKA")},
    {"SDN", QT_TRANSLATE_NOOP("CPersonelExtend", "SUDAN")},
    {"SUR", QT_TRANSLATE_NOOP("CPersonelExtend", "SURINAME")},
    {"SJM", QT_TRANSLATE_NOOP("CPersonelExtend", "SVALBARD AND JAN MAYEN ISLANDS")},
    {"SWZ", QT_TRANSLATE_NOOP("CPersonelExtend", "SWAZILAND")},
    {"SWE", QT_TRANSLATE_NOOP("CPersonelExtend", "SWEDEN")},
    {"CHE", QT_TRANSLATE_NOOP("CPersonelExtend", "SWITZERLAND")},
    {"SYR", QT_TRANSLATE_NOOP("CPersonelExtend", "SYRIA")},
    {"TJK", QT_TRANSLATE_NOOP("CPersonelExtend", "TAJIKISTAN")},
    {"TZA", QT_TRANSLATE_NOOP("CPersonelExtend", "TANZANIA")},
    {"THA", QT_TRANSLATE_NOOP("CPersonelExtend", "THAILAND")},
    {"TGO", QT_TRANSLATE_NOOP("CPersonelExtend", "TOGO")},
    {"TKL", QT_TRANSLATE_NOOP("CPersonelExtend", "TOKELAU")},
    {"TON", QT_TRANSLATE_NOOP("CPersonelExtend", "TONGA")},
    {"TTO", QT_TRANSLATE_NOOP("CPersonelExtend", "TRINIDAD AND TOBAGO")},
    {"TUN", QT_TRANSLATE_NOOP("CPersonelExtend", "TUNISIA")},
    {"TUR", QT_TRANSLATE_NOOP("CPersonelExtend", "TURKEY")},
    {"TKM", QT_TRANSLATE_NOOP("CPersonelExtend", "TURKMENISTAN")},
    {"TCA", QT_TRANSLATE_NOOP("CPersonelExtend", "TURKS AND CAICOS ISLANDS")},
    {"TUV", QT_TRANSLATE_NOOP("CPersonelExtend", "TUVALU")},
    {"UGA", QT_TRANSLATE_NOOP("CPersonelExtend", "UGANDA")},
    {"UKR", QT_TRANSLATE_NOOP("CPersonelExtend", "UKRAINE")},
    {"ARE", QT_TRANSLATE_NOOP("CPersonelExtend", "UNITED ARAB EMIRATES")},
    {"GBR", QT_TRANSLATE_NOOP("CPersonelExtend", "UNITED KINGDOM")},
    {"USA", QT_TRANSLATE_NOOP("CPersonelExtend", "UNITED STATES")},
    {"UMI", QT_TRANSLATE_NOOP("CPersonelExtend", "UNITED STATES MINOR OUTLYING ISLANDS")},
    {"URY", QT_TRANSLATE_NOOP("CPersonelExtend", "URUGUAY")},
    {"UZB", QT_TRANSLATE_NOOP("CPersonelExtend", "UZBEKISTAN")},
    {"VUT", QT_TRANSLATE_NOOP("CPersonelExtend", "VANUATU")},
    {"VAT", QT_TRANSLATE_NOOP("CPersonelExtend", "VATICAN")},
    {"VEN", QT_TRANSLATE_NOOP("CPersonelExtend", "VENEZUELA")},
    {"VNM", QT_TRANSLATE_NOOP("CPersonelExtend", "VIET NAM")},
    {"VGB", QT_TRANSLATE_NOOP("CPersonelExtend", "VIRGIN ISLANDS, BRITISH")},
    {"VIR", QT_TRANSLATE_NOOP("CPersonelExtend", "VIRGIN ISLANDS,U.S.")},
    {"WLF", QT_TRANSLATE_NOOP("CPersonelExtend", "WALLIS AND FUTUNA")},
    {"ESH", QT_TRANSLATE_NOOP("CPersonelExtend", "WESTERN SAHARA")},
    {"YEM", QT_TRANSLATE_NOOP("CPersonelExtend", "YEMEN")},
    {"YUG", QT_TRANSLATE_NOOP("CPersonelExtend", "YUGOSLAVIA")},
    {"ZMB", QT_TRANSLATE_NOOP("CPersonelExtend", "ZAMBIA")},
    {"ZWE", QT_TRANSLATE_NOOP("CPersonelExtend", "ZIMBABWE")},
};

static_assert(sizeof(kNationalities) / sizeof(kNationalities[0]) == 239, "every nationality code of the cards");

const Nationality* FindNationality(const QString& code)
{
    const QByteArray key = code.toLatin1();
    if (code.size() != 3 || QString::fromLatin1(key) != code)
        return nullptr;
    for (const Nationality& entry : kNationalities)
        if (key == entry.code)
            return &entry;
    return nullptr;
}

} // namespace

CPersonelExtend::CPersonelExtend(const std::string& /*orgId*/, bool /*resident*/, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CPersonelExtend"));
    auto* form = new QFormLayout(this);
    form->setContentsMargins(6, 6, 6, 6);
    const auto edit = [this](const char* name, int maxCharacters) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxCharacters);
        return e;
    };
    m_pEditEmail = edit("m_pEditEmail", PersonelTextLimit::kEmail);
    m_pEditPost = edit("m_pEditPost", PersonelTextLimit::kPost);
    m_pEditAddress = edit("m_pEditAddress", PersonelTextLimit::kAddress);
    m_pEditOrigin = edit("m_pEditOrigin", PersonelTextLimit::kOrigin);
    m_pEditNation = edit("m_pEditNation", PersonelTextLimit::kNation);
    m_pEditCountry = edit("m_pEditCountry", PersonelTextLimit::kCountry);
    m_pEditCity = edit("m_pEditCity", PersonelTextLimit::kCity);
    m_pEditRemark = edit("m_pEditRemark", PersonelTextLimit::kRemark);
    m_pComboEducation = new QComboBox(this);
    m_pComboEducation->setObjectName(QStringLiteral("m_pComboEducation"));
    const char* const levels[] = {"Senior Middle School", "Junior College Education", "Regular College Course",
                                  "Master", "Doctor"};
    for (int i = 0; i < 5; ++i)
        m_pComboEducation->addItem(Tr(levels[i]), i + 1);
    m_pEditHireStart = new QDateTimeEdit(this);
    m_pEditHireStart->setObjectName(QStringLiteral("m_pEditHireStart"));
    m_pEditHireEnd = new QDateTimeEdit(this);
    m_pEditHireEnd->setObjectName(QStringLiteral("m_pEditHireEnd"));
    for (QDateTimeEdit* e : {m_pEditHireStart, m_pEditHireEnd}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        e->setCalendarPopup(true);
    }
    const auto label = [](const char* text) { return Tr(text) + QLatin1Char(':'); };
    form->addRow(label("Mail"), m_pEditEmail);
    form->addRow(label("Job Title"), m_pEditPost);
    form->addRow(label("Home Address"), m_pEditAddress);
    form->addRow(label("Birth Place"), m_pEditOrigin);
    form->addRow(label("Nation"), m_pEditNation);
    form->addRow(label("Country"), m_pEditCountry);
    form->addRow(label("City"), m_pEditCity);
    form->addRow(label("Education"), m_pComboEducation);
    form->addRow(label("Hire Start Date"), m_pEditHireStart);
    form->addRow(label("Hire End Date"), m_pEditHireEnd);
    form->addRow(label("Remark"), m_pEditRemark);
}

void CPersonelExtend::SetPersonelInfo(const PersonelInfo& info)
{
    const auto text = [](const std::string& s) { return TesselGUIToolkit::ConvertToUnicode(s); };
    m_pEditEmail->setText(QString::fromStdString(FixedText(info.PersonelEmail)));
    m_pEditPost->setText(text(FixedText(info.PersonelPost)));
    m_pEditAddress->setText(text(FixedText(info.HomeAddress)));
    m_pEditOrigin->setText(text(FixedText(info.OriginPlace)));
    m_pEditNation->setText(text(FixedText(info.Nation)));
    m_pEditCountry->setText(text(FixedText(info.Country)));
    m_pEditCity->setText(text(FixedText(info.City)));
    const int level = m_pComboEducation->findData(info.Education);
    m_pComboEducation->setCurrentIndex(level >= 0 ? level : 0);
    m_pEditHireStart->setDateTime(QDateTime::fromSecsSinceEpoch(info.HiredStartDate));
    m_pEditHireEnd->setDateTime(QDateTime::fromSecsSinceEpoch(info.HiredEndDate));
}

void CPersonelExtend::GetPersonelInfo(PersonelInfo* info) const
{
    if (!info)
        return;
    const auto local = [](const QLineEdit* e) { return TesselGUIToolkit::ConvertFromUnicode(e->text().trimmed()); };
    DBSessionUtil::CopyFixedText(info->PersonelEmail, m_pEditEmail->text().trimmed().toStdString());
    DBSessionUtil::CopyFixedText(info->PersonelPost, local(m_pEditPost));
    DBSessionUtil::CopyFixedText(info->HomeAddress, local(m_pEditAddress));
    DBSessionUtil::CopyFixedText(info->OriginPlace, local(m_pEditOrigin));
    DBSessionUtil::CopyFixedText(info->Nation, local(m_pEditNation));
    DBSessionUtil::CopyFixedText(info->Country, local(m_pEditCountry));
    DBSessionUtil::CopyFixedText(info->City, local(m_pEditCity));
    info->Education = m_pComboEducation->currentData().toInt();
    info->HiredStartDate = m_pEditHireStart->dateTime().toSecsSinceEpoch();
    info->HiredEndDate = m_pEditHireEnd->dateTime().toSecsSinceEpoch();
}

void CPersonelExtend::SetPrivateData(const std::map<int, std::string>& data)
{
    m_mapPrivate = data;
    auto it = data.find(kRemarkIndex);
    m_pEditRemark->setText(it == data.end() ? QString() : TesselGUIToolkit::ConvertToUnicode(it->second));
}

void CPersonelExtend::GetPrivateData(std::map<int, std::string>* data) const
{
    if (!data)
        return;
    *data = m_mapPrivate;
    const QString remark = m_pEditRemark->text().trimmed();
    if (remark.isEmpty())
        data->erase(kRemarkIndex);
    else
        (*data)[kRemarkIndex] = TesselGUIToolkit::ConvertFromUnicode(remark);
}

QString CPersonelExtend::GetCountryName(const QString& code)
{
    const Nationality* entry = FindNationality(code);
    return entry ? QCoreApplication::translate("CPersonelExtend", entry->name) : QString();
}

bool CPersonelExtend::IsNationalityCode(const QString& code)
{
    return FindNationality(code) != nullptr;
}

void CPersonelExtend::SetIDCardInfo(const IDCardInfo& card, const int& kind)
{
    m_pEditAddress->setText(kind == 0 ? card.address : QString());
    if (kind == 1)
        m_pEditCountry->setText(GetCountryName(card.nationality));
    else if (kind == 0 || kind == 8 || kind == 9)
        m_pEditCountry->clear();
}

bool CPersonelExtend::CheckInput()
{
    const QString mail = m_pEditEmail->text().trimmed();
    if (!mail.isEmpty() && !QRegularExpression(QStringLiteral("^[^@\\s]+@[^@\\s]+$")).match(mail).hasMatch()) {
        m_pEditEmail->setFocus();
        TesselGUIToolkit::CToolTip::ShowText(m_pEditEmail->mapToGlobal(QPoint(0, 0)), Tr("Illegal mail."), nullptr);
        return false;
    }
    return true;
}

} // namespace Doorward
