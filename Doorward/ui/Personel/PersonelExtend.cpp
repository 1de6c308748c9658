/*
 * Builds the extended part of a person's form, moves values between its widgets and a PersonelInfo
 * record, and turns nationality codes into translated names. The constructor creates the widgets
 * and both device lists; SetPersonelInfo then fills the form and SetPrivateData the remarks, in
 * that order, because the former empties the remarks. Two slots follow the user's device choice
 * and keep m_bBindingCleared and m_bKeepStoredBinding, from which GetPersonelInfo decides whether
 * an empty choice erases or preserves the stored binding. GetPersonelInfo does not call
 * CheckInput, so validation is a separate step.
 */
#include "ui/Personel/PersonelExtend.h"

#include "controller/Personel/CombinationDevModel.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/HostPointerHolder.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/FixedText.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/CombinationModel.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/MultilevelComboBox.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/SecondarySortFilterModel.h"
#include "TesselGUIToolkit/SpinBox.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/ValidateLineEditEx.h"
#include "TesselGUIToolkit/YearMonthDayEdit.h"
#include "Viewhub/DeviceRecords.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/InformationMgr.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRegExpValidator>

namespace Doorward {

namespace {

// Translates in the same context string that the QT_TRANSLATE_NOOP entries below are marked with.
// If the two strings differed, the lookup would miss and the English source text would be shown
// instead.
QString Tr(const char* text)
{
    return QCoreApplication::translate("CPersonelExtend", text);
}

// Device type passed to HostDevices for the bind list.
constexpr int kIndoorDeviceType = 16;
// Largest number of digits the room number validator accepts. The tooltip of that field states the
// range as 0 to 99999, so a change here needs a change there as well.
constexpr int kRoomNoLimit = 5;

// One row of the lookup table. Both pointers refer to string literals, so a pointer to an entry
// stays valid for the whole run of the program.
struct Nationality {
    // Three upper-case letters, compared byte for byte by FindNationality.
    const char* code;
    // Untranslated source text. It is translated when a name is asked for, not when the table is
    // built, because static data is initialised before a translator can be installed.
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

// Guards against an entry being dropped or added by accident: the build stops until the count here
// agrees with the table. A deliberate change to the table has to adjust this number too.
static_assert(sizeof(kNationalities) / sizeof(kNationalities[0]) == 239, "every nationality code of the cards");

// Linear search for an exact, case-sensitive code: "FRA" finds its entry, while "fra", "FR" and an
// empty string give nullptr. The result points into the static table, so the caller must not
// delete it.
const Nationality* FindNationality(const QString& code)
{
    // Characters outside Latin-1 are replaced during this conversion. Converting back and
    // comparing with the input exposes such a loss, so a damaged code is rejected rather than
    // compared in its altered form.
    const QByteArray key = code.toLatin1();
    if (code.size() != 3 || QString::fromLatin1(key) != code)
        return nullptr;
    // The codes in the table are distinct, so the first hit is the only one and the order of the
    // entries does not affect the result.
    for (const Nationality& entry : kNationalities)
        if (key == entry.code)
            return &entry;
    return nullptr;
}

// The host's devices of one type, each a top-level row carrying its GUID.
Viewhub::CIACSDeviceManagerModel* HostDevices(int deviceType)
{
    // The filter holds a single device type, so the indoor and the outdoor lists each need a model
    // of their own.
    Viewhub::ZebDeviceNodeParam filter;
    filter.vecDeviceTypes = {deviceType};
    // Allocated with no parent passed in, so whoever calls this has to settle who owns the model.
    // InitControls gives the indoor one to the bind list model and sets the parent of the outdoor
    // one itself.
    return new Viewhub::CIACSDeviceManagerModel(filter,
                                                Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager(),
                                                Viewhub::ControllerDeviceAbilityParam());
}

// The whole-text pattern of the given GUIDs; matches nothing when there are none.
QString GuidPattern(const std::vector<std::string>& guids)
{
    // Each GUID is escaped before joining, so that braces or other special characters in it are
    // matched literally instead of acting as regular expression syntax.
    QStringList escaped;
    for (const std::string& guid : guids)
        escaped.append(QRegExp::escape(QString::fromStdString(guid)));
    // Two GUIDs A1 and B2 give ^(?:A1|B2)$. The anchors around the group stop A1 from also
    // accepting A12. With no GUIDs the pattern asks for a character after the end of the text,
    // which cannot occur; an empty pattern would instead let every row through the filter.
    return escaped.isEmpty() ? QStringLiteral("^$.") : QStringLiteral("^(?:%1)$").arg(escaped.join(QLatin1Char('|')));
}

// Seconds since the epoch at 00:00 of the given day in the computer's local time zone.
// SetPersonelInfo converts back in local time as well, so a date survives the round trip as long
// as the time zone stays the same.
int64_t LocalMidnight(const QDate& date)
{
    return QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
}

// Finds the first row, at any depth, whose GUID equals the given one, and returns an invalid index
// when there is none. fromRow skips leading top-level rows that are not devices; the bind list
// passes 2 and the outdoor list 0.
QModelIndex FindGuid(const QAbstractItemModel* model, int fromRow, const std::string& guid)
{
    // The row count is checked because the search needs a valid start index: with fromRow 2, a
    // model of two rows has nothing left to search. An empty GUID stands for no device and ends
    // the search before it could match a row without a GUID.
    if (!model || guid.empty() || model->rowCount() <= fromRow)
        return QModelIndex();
    // The search stops after one hit and does not wrap, so the rows before fromRow are never
    // examined. The recursive flag is what reaches devices below the top level.
    const QModelIndexList found = model->match(model->index(fromRow, 0), Viewhub::OwnerDeviceGuidRole,
                                               QString::fromStdString(guid), 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

} // namespace

// With resident set, the outdoor list is restricted to the devices bound to the organisation
// orgId. Both values are used while the lists are built in InitControls, so they have to be stored
// before it runs.
CPersonelExtend::CPersonelExtend(const std::string& orgId, bool resident, QWidget* parent)
    : QWidget(parent), m_strOrgID(orgId), m_bResident(resident)
{
    setObjectName(QStringLiteral("uiExtendInfomatino"));
    // Creates every widget and model used below, so it must come before anything that touches a
    // member pointer.
    InitControls();
    // The lower limit of 1 also affects loading: a stored period that ends in the year it began
    // counts as 0 years but is shown as 1. SetPersonelInfo allows for this by remembering the
    // shown value.
    m_pSpinBox->setRange(1, 99);
    m_pSpinBox->setValue(10);
    // Nothing is bound yet, and the outdoor device matters just for the analog indoor station.
    ShowParentRow(false);
    // Connected last, so the filling of the lists in InitControls cannot reach the slots. The
    // second connection reports the row that was pressed, which lets the clear entry work even
    // when the press does not change the current index.
    connect(m_pComboxDev, &TesselGUIToolkit::CMultilevelComboBox::SignalCurrentIndexChanged, this,
            &CPersonelExtend::OnBandDeviceIndexChanged);
    connect(m_pComboxDev, &TesselGUIToolkit::CMultilevelComboBox::SignalPressed, this,
            &CPersonelExtend::OnClearBindDevic);
}

// There is nothing to release by hand: the widgets and the two combination models are created with
// this widget as their parent and go with it.
CPersonelExtend::~CPersonelExtend() = default;

// Works in four steps: create the fields, attach the device models, place everything in a grid of
// four columns, and link the tab order. The later steps use pointers set by the earlier ones, so
// the steps cannot be swapped.
void CPersonelExtend::InitControls()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    const auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(Tr(text) + QLatin1Char(':'), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // A limit of 0 means that no general validator is attached. The room number field uses this
    // because it gets a stricter one of its own. The validator is a child of its edit and is
    // deleted with it.
    const auto edit = [this](const char* name, int limit) {
        auto* e = new TesselGUIToolkit::CValidateLineEditEx(this);
        e->setObjectName(QString::fromLatin1(name));
        if (limit > 0)
            e->setValidator(new TesselGUIToolkit::CRegExpValidator(limit, e));
        return e;
    };
    const auto multilevel = [this](const char* name) {
        auto* box = new TesselGUIToolkit::CMultilevelComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    m_pEditCountry = edit("m_pEditCountry", PersonelTextLimit::kCountry);
    m_pEditCity = edit("m_pEditCity", PersonelTextLimit::kCity);
    m_pEditTitle = edit("m_pEditTitle", PersonelTextLimit::kPost);
    m_pComboxEducation = new TesselGUIToolkit::CComboBox(this);
    m_pComboxEducation->setObjectName(QStringLiteral("m_pComboxEducation"));
    const char* const levels[] = {"Senior Middle School", "Junior College Education", "Regular College Course",
                                  "Master", "Doctor"};
    // The stored education value is the position plus one: "Senior Middle School" is 1 and
    // "Doctor" is 5. SetPersonelInfo looks items up by this value and GetPersonelInfo writes it
    // back, so reordering the names would change the meaning of records already saved.
    for (int i = 0; i < 5; ++i)
        m_pComboxEducation->AddItem(Tr(levels[i]), Tr(levels[i]), i + 1);
    m_pHiredDate = new TesselGUIToolkit::CYearMonthDayEdit(QDate::currentDate(), this);
    m_pHiredDate->setObjectName(QStringLiteral("m_pHiredDate"));
    m_pSpinBox = new TesselGUIToolkit::CSpinBox(this);
    m_pSpinBox->setObjectName(QStringLiteral("m_pSpinBox"));
    m_pLabelInDoor = label("m_pLabelInDoor", "Bind Device");
    m_pComboxDev = multilevel("m_pComboxDev");
    m_pLabelParentDevice = label("m_pLabelParentDevice", "Out Door Device");
    m_pComboBoxParentDevice = multilevel("m_pComboBoxParentDevice");
    m_pLabelRoomNo = label("m_pLabelRoomNo", "Room No.");
    m_pEditRoomNo = edit("m_pEditRoomNo", 0);
    // A room number is digits only: the device is called with it.
    m_pEditRoomNo->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{1,%1}").arg(kRoomNoLimit)), m_pEditRoomNo));
    // The upper bound is the largest number that kRoomNoLimit digits can express.
    m_pEditRoomNo->setToolTip(Tr("Ranges from %1 to %2.").arg(0).arg(99999));
    m_pEditHomeAddress = edit("m_pEditHomeAddress", PersonelTextLimit::kAddress);
    m_pEditNation = edit("m_pEditNation", PersonelTextLimit::kNation);

    // The bind list: "Clear", the analog indoor station, then the host's indoor stations.
    m_pDevModel = new CCombinationDevModel(this);
    // The host's stations come after the two fixed entries. SetPersonelInfo relies on these
    // positions: it selects row 1 for the analog station and searches for devices from row 2.
    m_pDevModel->AddModel(HostDevices(kIndoorDeviceType));
    m_pComboxDev->SetModel(m_pDevModel);
    // The outdoor list: in the resident scene only the organisation's own door stations.
    Viewhub::CIACSDeviceManagerModel* outdoor = HostDevices(kOutdoorDeviceType);
    // Sits between the device model and the combo box, so the restriction for residents can be
    // applied without changing the device model. Outside the resident scene no pattern is set here
    // and the filter passes on what the source offers.
    auto* filter = new TesselGUIToolkit::CSecondarySortFilterModel;
    filter->setSourceModel(outdoor);
    // Lets the filter re-evaluate its rows when the source model changes, so devices that appear
    // later are filtered as well.
    filter->setDynamicSortFilter(true);
    if (m_bResident) {
        // If the organisation is not found, the list stays empty and GuidPattern yields a pattern
        // that matches nothing. The user is then offered no door station, rather than all of them.
        // The pattern is built once here, so it reflects the bindings at the time the form is
        // created.
        std::vector<std::string> guids;
        if (const CRefPtr<COrgnization> org =
                Keel::CSingleton<COrgnizationManager>::Instance()->FindOrgnization(m_strOrgID, std::string()))
            org->GetBindOutDoorDevGuids(guids);
        filter->SetSecondaryFilterRole(Viewhub::OwnerDeviceGuidRole);
        filter->SetSecondaryFilterRegExp(QRegExp(GuidPattern(guids)));
    }
    m_pParentModel = new TesselGUIToolkit::CCombination_Model(this);
    m_pParentModel->SetColumnCount(1);
    // Must stay ahead of the setParent call below. QObject deletes children in the order they were
    // added, and the filter should be gone before the source model it reads from.
    m_pParentModel->AddModel(filter);
    // Both are children of the combination; the filter, made its child first, goes first.
    outdoor->setParent(m_pParentModel);
    m_pComboBoxParentDevice->SetModel(m_pParentModel);

    int row = 0;
    // Adds one grid row and advances the shared row counter. With two pairs the fields take
    // columns 1 and 3; when l2 is null the first field spans columns 1 to 3, and f2 is not used.
    const auto pair = [grid, &row](QLabel* l1, QWidget* f1, QLabel* l2, QWidget* f2) {
        grid->addWidget(l1, row, 0);
        if (l2) {
            grid->addWidget(f1, row, 1);
            grid->addWidget(l2, row, 2);
            grid->addWidget(f2, row, 3);
        } else {
            grid->addWidget(f1, row, 1, 1, 3);
        }
        ++row;
    };
    pair(label("label_9", "Country"), m_pEditCountry, label("label_10", "City"), m_pEditCity);
    pair(label("label_3", "Job Title"), m_pEditTitle, label("label_4", "Education"), m_pComboxEducation);
    pair(label("label_21", "Hired Date"), m_pHiredDate, label("label_22", "Hired Years"), m_pSpinBox);
    pair(m_pLabelInDoor, m_pComboxDev, nullptr, nullptr);
    pair(m_pLabelParentDevice, m_pComboBoxParentDevice, nullptr, nullptr);
    pair(m_pLabelRoomNo, m_pEditRoomNo, label("label_nation", "Nation"), m_pEditNation);
    pair(label("label_6", "Home Address"), m_pEditHomeAddress, nullptr, nullptr);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row++, 0, 1, 4);
    QLabel* remark = label("label_20", "Remark");
    remark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label spans as many rows as there are remark lines. The row counter is deliberately not
    // advanced here, so the first remark edit lands beside the top of the label.
    grid->addWidget(remark, row, 0, kRemarkCount, 1);
    for (int i = 0; i < kRemarkCount; ++i) {
        // Object names count from 1 while the array counts from 0: m_pEditPrivate[0] is named
        // "m_pEditPrivate1". The byte array has to outlive the call to edit, which receives just a
        // pointer to its characters.
        const QByteArray name = "m_pEditPrivate" + QByteArray::number(i + 1);
        m_pEditPrivate[i] = edit(name.constData(), PersonelTextLimit::kRemark);
        grid->addWidget(m_pEditPrivate[i], row++, 1, 1, 3);
    }
    // After the loop the counter points to the first unused row. Giving that row the stretch makes
    // it absorb spare height, so the form stays packed at the top.
    grid->setRowStretch(row, 1);
    // The two field columns share spare width equally, and the label columns 0 and 2 get no
    // stretch.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The labels keep their whole text; the fields take the width that is left.
    for (QWidget* field : std::initializer_list<QWidget*>{m_pEditCountry, m_pEditCity, m_pEditTitle, m_pComboxEducation,
                                                          m_pHiredDate, m_pSpinBox, m_pEditRoomNo, m_pEditNation}) {
        // With the Ignored policy the layout disregards a field's preferred width, so a wide date
        // edit or combo box cannot push its column wider than the other. The minimum of 80 keeps
        // the fields usable in a narrow window.
        field->setMinimumWidth(80);
        field->setSizePolicy(QSizePolicy::Ignored, field->sizePolicy().verticalPolicy());
    }
    // Each call places the second widget directly after the first, so the calls form a chain and
    // must run from front to back. The array below starts with the city edit, the end of this
    // first link, to continue the chain without a gap.
    setTabOrder(m_pEditCountry, m_pEditCity);
    QWidget* order[] = {m_pEditCity,   m_pEditTitle,      m_pComboxEducation,      m_pHiredDate,
                        m_pSpinBox,    m_pComboxDev,      m_pComboBoxParentDevice, m_pEditRoomNo,
                        m_pEditNation, m_pEditHomeAddress};
    // Starts at 1 because each step links an entry with the one before it; ten entries make nine
    // links.
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i)
        setTabOrder(order[i - 1], order[i]);
    setTabOrder(m_pEditHomeAddress, m_pEditPrivate[0]);
    for (int i = 1; i < kRemarkCount; ++i)
        setTabOrder(m_pEditPrivate[i - 1], m_pEditPrivate[i]);
}

// Hands out the form's own edit, which stays owned by this widget and must not be deleted by the
// caller. Changes made through the pointer show in the form and are picked up by GetPersonelInfo.
QLineEdit* CPersonelExtend::AddressEdit() const
{
    return m_pEditHomeAddress;
}

// Same terms as AddressEdit: a pointer to the live field, valid as long as this form exists.
QLineEdit* CPersonelExtend::CountryEdit() const
{
    return m_pEditCountry;
}

// Reads the key of the chosen row in the bind list, which the callers compare with kClearKey and
// kAnalogKey. No selection gives an empty string, so they need not test the index first.
QString CPersonelExtend::CurrentMarker() const
{
    const QModelIndex current = m_pComboxDev->GetCurrentIndex();
    return current.isValid() ? current.data(CCombinationDevModel::kKeyRole).toString() : QString();
}

// The label and the box are always switched together. Hiding keeps the selection in the box, which
// is why ClearBinding also resets it.
void CPersonelExtend::ShowParentRow(bool shown)
{
    m_pLabelParentDevice->setVisible(shown);
    m_pComboBoxParentDevice->setVisible(shown);
}

// Empties both device boxes and hides the outdoor row. It leaves the two binding flags alone,
// because its callers need different outcomes: an explicit clear, a stored station that is no
// longer listed, or a person with no binding.
void CPersonelExtend::ClearBinding()
{
    // Setting the model again leaves a box without a current item and without text.
    m_pComboxDev->SetModel(m_pDevModel);
    m_pComboBoxParentDevice->SetModel(m_pParentModel);
    ShowParentRow(false);
}

// Handles a change in the bind list. The clear entry empties the form, the analog station brings
// up the outdoor row with a default, and any other row hides it.
void CPersonelExtend::OnBandDeviceIndexChanged()
{
    // Once the choice changes, the stored binding is no longer to be protected, and
    // GetPersonelInfo must write what the box shows.
    m_bKeepStoredBinding = false;
    const QString marker = CurrentMarker();
    if (marker == QLatin1String(CCombinationDevModel::kClearKey)) {
        // Set before the boxes are reset. From then on the box has no current item, so this flag
        // is the one trace that the user asked for the binding to be removed.
        m_bBindingCleared = true;
        ClearBinding();
        return;
    }
    // Only a real row takes back an earlier clear. A change to no row at all, as a reset box can
    // report, must leave the flag standing, or the clear would be lost before GetPersonelInfo sees
    // it.
    if (m_pComboxDev->GetCurrentIndex().isValid())
        m_bBindingCleared = false;
    if (marker != QLatin1String(CCombinationDevModel::kAnalogKey)) {
        ShowParentRow(false);
        return;
    }
    ShowParentRow(true);
    // Preselects the first door station as a convenience. When the list is empty the box stays
    // without a choice, and CheckInput then refuses the form.
    if (m_pParentModel->rowCount() > 0)
        m_pComboBoxParentDevice->SetCurrentIndex(m_pParentModel->index(0, 0));
}

// Acts on the pressed row, not the current one, and ignores everything except the clear entry;
// other rows are left to OnBandDeviceIndexChanged. If both slots run for one click, the second
// repeats the same assignments and resets and the result is unchanged.
void CPersonelExtend::OnClearBindDevic(const QModelIndex& index)
{
    if (index.isValid() &&
        index.data(CCombinationDevModel::kKeyRole).toString() == QLatin1String(CCombinationDevModel::kClearKey)) {
        m_bBindingCleared = true;
        m_bKeepStoredBinding = false;
        ClearBinding();
    }
}

// Fills the form from a stored record and remembers what is needed to save it unchanged. It also
// resets state left by the person shown before, so one form can serve several people in turn.
void CPersonelExtend::SetPersonelInfo(const PersonelInfo& info)
{
    const auto text = [](const std::string& s) { return TesselGUIToolkit::ConvertToUnicode(s); };
    // A value with no matching item, such as 0, gives index -1 and an empty box. GetPersonelInfo
    // then leaves the stored value as it was.
    m_pComboxEducation->setCurrentIndex(m_pComboxEducation->findData(info.Education));
    m_pEditCountry->setText(text(FixedText(info.Country)));
    m_pEditCity->setText(text(FixedText(info.City)));
    m_pEditTitle->setText(text(FixedText(info.PersonelPost)));
    m_pEditNation->setText(text(FixedText(info.Nation)));
    // Both flags describe what happened to the previous person's binding and must not carry over
    // to this one.
    m_bBindingCleared = false;
    m_bKeepStoredBinding = false;
    // The types match those written by GetPersonelInfo: 1 is the analog station with a door
    // station as its parent, 2 is a station from the host's list, and other values are treated as
    // unbound.
    switch (info.BindDeviceType) {
    case 1: {
        // Selecting the analog row can trigger OnBandDeviceIndexChanged, which preselects the
        // first door station. The stored parent is therefore applied afterwards, and it either
        // replaces that default or, if it is not found, empties the box.
        m_pComboxDev->SetCurrentIndex(m_pDevModel->index(1, 0));
        ShowParentRow(true);
        const QModelIndex parent = FindGuid(m_pParentModel, 0, FixedText(info.DeviceParentID));
        // A door station no longer offered is not swapped for another one unseen.
        if (parent.isValid())
            m_pComboBoxParentDevice->SetCurrentIndex(parent);
        else
            m_pComboBoxParentDevice->SetModel(m_pParentModel);
        break;
    }
    case 2: {
        // The search begins at row 2 to pass over the clear and analog entries, which are not
        // devices of the host.
        const QModelIndex device = FindGuid(m_pDevModel, 2, FixedText(info.BindDeviceID));
        if (device.isValid()) {
            m_pComboxDev->SetCurrentIndex(device);
        } else {
            // A station the host no longer lists: an unrelated change must not unbind the person.
            ClearBinding();
            // Must follow ClearBinding. Resetting the box may run OnBandDeviceIndexChanged, which
            // drops this flag, and GetPersonelInfo would then save the person as unbound.
            m_bKeepStoredBinding = true;
        }
        break;
    }
    default:
        // A person bound to nothing starts with empty lists, also after "Save and continue".
        ClearBinding();
        break;
    }
    // The field holds digits, so it is read and written without the code conversion that the free
    // text fields go through.
    m_pEditRoomNo->setText(QString::fromStdString(FixedText(info.RoomNo)));
    const QDateTime start = QDateTime::fromSecsSinceEpoch(info.HiredStartDate);
    const QDateTime end = QDateTime::fromSecsSinceEpoch(info.HiredEndDate);
    m_pHiredDate->setDate(start.date());
    // Counts calendar years, not elapsed time: 2020-03-15 to 2030-03-15 gives 10, and 2020-12-31
    // to 2021-01-01 gives 1. The spin box then keeps the result within 1 to 99.
    m_pSpinBox->setValue(end.date().year() - start.date().year());
    // The shown values are read back from the widgets because a widget may have adjusted them. If
    // both stored times are 0, the difference is 0 but the box shows 1; remembering 1 lets
    // GetPersonelInfo see that the user changed nothing.
    m_shownHiredDate = m_pHiredDate->date();
    m_nShownHiredYears = m_pSpinBox->value();
    // The exact seconds are kept beside the shown values, since the form displays whole days and
    // years and could not restore a time of day or an unusual end date.
    m_nShownHiredStart = info.HiredStartDate;
    m_nShownHiredEnd = info.HiredEndDate;
    m_pEditHomeAddress->setText(text(FixedText(info.HomeAddress)));
    // Remarks are not part of PersonelInfo. They are emptied so that the previous person's text
    // does not linger, and SetPrivateData has to be called after this to fill them.
    for (auto* remark : m_pEditPrivate)
        remark->clear();
}

// Writes the form into an existing record and updates it selectively: fields with no usable choice
// keep what the caller put there. It should therefore be given the stored record when a person is
// edited, not a blank one.
void CPersonelExtend::GetPersonelInfo(PersonelInfo* info) const
{
    if (!info)
        return;
    const auto local = [](const QLineEdit* e) { return TesselGUIToolkit::ConvertFromUnicode(e->text()); };
    // An empty box means the stored value matched no item or nothing was chosen, so the record's
    // own value is left in place.
    if (m_pComboxEducation->currentIndex() >= 0)
        info->Education = m_pComboxEducation->currentData().toInt();
    DBSessionUtil::CopyFixedText(info->Country, local(m_pEditCountry));
    DBSessionUtil::CopyFixedText(info->City, local(m_pEditCity));
    DBSessionUtil::CopyFixedText(info->PersonelPost, local(m_pEditTitle));
    DBSessionUtil::CopyFixedText(info->Nation, local(m_pEditNation));
    DBSessionUtil::CopyFixedText(info->RoomNo, m_pEditRoomNo->text().toStdString());
    DBSessionUtil::CopyFixedText(info->HomeAddress, local(m_pEditHomeAddress));
    const QModelIndex current = m_pComboxDev->GetCurrentIndex();
    // The GUID separates the cases below: a station of the host carries one, and the analog entry
    // is recognised by its key once the GUID turns out to be empty.
    const QString guid = current.isValid() ? current.data(Viewhub::OwnerDeviceGuidRole).toString() : QString();
    // Reached for a station that the host no longer lists, when the user has not touched the bind
    // list. Type and both IDs stay as they are, so saving a new job title does not unbind the
    // person.
    if (!current.isValid() && m_bKeepStoredBinding) {
        // Left as stored.
    } else if (!current.isValid()) {
        info->BindDeviceType = 0;
        // The IDs are wiped only after an explicit clear. Otherwise just the type becomes 0 and
        // any IDs already in the record remain.
        if (m_bBindingCleared) {
            DBSessionUtil::CopyFixedText(info->BindDeviceID, std::string());
            DBSessionUtil::CopyFixedText(info->DeviceParentID, std::string());
        }
    } else if (!guid.isEmpty()) {
        // The parent ID is not touched here; for type 2, SetPersonelInfo looks just at
        // BindDeviceID.
        info->BindDeviceType = 2;
        DBSessionUtil::CopyFixedText(info->BindDeviceID, guid.toStdString());
    } else if (current.data(CCombinationDevModel::kKeyRole).toString() ==
               QLatin1String(CCombinationDevModel::kAnalogKey)) {
        // BindDeviceID keeps its earlier content, because loading a type 1 record uses the parent
        // ID alone.
        info->BindDeviceType = 1;
        const QModelIndex parent = m_pComboBoxParentDevice->GetCurrentIndex();
        const QString parentGuid = parent.isValid() ? parent.data(Viewhub::OwnerDeviceGuidRole).toString() : QString();
        // Without a chosen door station the parent ID in the record survives. This matters for a
        // stored station that is no longer offered: its box is empty, and the ID is not
        // overwritten with nothing.
        if (!parentGuid.isEmpty())
            DBSessionUtil::CopyFixedText(info->DeviceParentID, parentGuid.toStdString());
    }
    const QDate hired = m_pHiredDate->date();
    const int years = m_pSpinBox->value();
    // Neither field differs from what was loaded, so the original seconds go back untouched. A
    // start stored as 15:30 would otherwise turn into midnight each time an unrelated field is
    // saved.
    if (hired == m_shownHiredDate && years == m_nShownHiredYears) {
        info->HiredStartDate = m_nShownHiredStart;
        info->HiredEndDate = m_nShownHiredEnd;
    } else {
        info->HiredStartDate = LocalMidnight(hired);
        // The end is the same calendar day the given number of years later: 2020-03-15 with 10
        // years gives 2030-03-15. For 29 February Qt falls back to the 28th when the target year
        // is no leap year, and the year difference read on the next load is still correct.
        info->HiredEndDate = LocalMidnight(hired.addYears(years));
    }
}

// Keeps a copy of the whole map, including indexes the form does not show, so that GetPrivateData
// can return them.
void CPersonelExtend::SetPrivateData(const std::map<int, std::string>& data)
{
    m_mapPrivate = data;
    for (int i = 0; i < kRemarkCount; ++i) {
        // Box i belongs to key kFirstRemarkIndex + i. A missing key blanks the box, so no text of
        // an earlier person remains.
        auto it = data.find(kFirstRemarkIndex + i);
        m_pEditPrivate[i]->setText(it == data.end() ? QString() : TesselGUIToolkit::ConvertToUnicode(it->second));
    }
}

// Merges the remembered entries and the edited remarks into the caller's map. The remembered ones
// go in first and the remarks second, because the boxes must have the last word on their own keys.
void CPersonelExtend::GetPrivateData(std::map<int, std::string>* data) const
{
    if (!data)
        return;
    // Indexes other clients keep, and this module's earlier remark line, stay as stored.
    for (const auto& entry : m_mapPrivate)
        data->insert(entry);
    // An empty box removes its key rather than storing an empty text. The erase is needed even for
    // a fresh map, since the merge above has just put the old remark back under that key.
    for (int i = 0; i < kRemarkCount; ++i) {
        const QString remark = m_pEditPrivate[i]->text();
        if (remark.isEmpty())
            data->erase(kFirstRemarkIndex + i);
        else
            (*data)[kFirstRemarkIndex + i] = TesselGUIToolkit::ConvertFromUnicode(remark);
    }
}

// Returns the country name in the current language, for example the translation of "FRANCE" for
// "FRA", and an empty string for an unknown code. Callers can put the result straight into a text
// field.
QString CPersonelExtend::GetCountryName(const QString& code)
{
    const Nationality* entry = FindNationality(code);
    return entry ? QCoreApplication::translate("CPersonelExtend", entry->name) : QString();
}

// Accepts exactly the codes for which GetCountryName has an entry, with the same strict rules on
// length and case.
bool CPersonelExtend::IsNationalityCode(const QString& code)
{
    return FindNationality(code) != nullptr;
}

// Copies details of a card that was read into the form, replacing what was typed there. The
// address is taken for kind 0 and emptied for any other kind, while the country depends on the
// kind separately.
void CPersonelExtend::SetIDCardInfo(const IDCardInfo& card, const int& kind)
{
    m_pEditHomeAddress->setText(kind == 0 ? card.address : QString());
    // Kind 1 shows the name for the card's nationality code, or nothing if the code is unknown.
    // Kinds 0, 8 and 9 empty the field, and for any other kind the country already entered is left
    // alone.
    if (kind == 1)
        m_pEditCountry->setText(GetCountryName(card.nationality));
    else if (kind == 0 || kind == 8 || kind == 9)
        m_pEditCountry->clear();
}

// CheckInput calls this before each refusal, so the user learns why the form was not accepted.
void CPersonelExtend::Notice(const QString& text)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        text, this, false, false, false);
}

// Checks the form without changing it and stops at the first problem, so at most one notice
// appears per call. It returns true when the input can be saved.
bool CPersonelExtend::CheckInput()
{
    // Today itself is accepted; a later day by the computer's clock is refused. This applies
    // whatever device is bound, so it comes before the early return below.
    if (m_pHiredDate->date() > QDate::currentDate()) {
        Notice(Tr("Hired date can not later than today."));
        return false;
    }
    // The remaining checks concern the analog station alone. For a host station, or no binding,
    // the outdoor row is hidden and a room number is optional.
    if (CurrentMarker() != QLatin1String(CCombinationDevModel::kAnalogKey))
        return true;
    // The box can be empty here although choosing the analog station preselects a door station:
    // the list may have no rows, or the stored parent may no longer be offered.
    if (!m_pComboBoxParentDevice->GetCurrentIndex().isValid()) {
        Notice(Tr("Please select a device as the bind device's parent."));
        return false;
    }
    // Testing for empty text is enough, because the validator on this field already limits typing
    // to one to five digits.
    if (m_pEditRoomNo->text().isEmpty()) {
        Notice(Tr("The room no. can not be empty."));
        return false;
    }
    return true;
}

} // namespace Doorward
