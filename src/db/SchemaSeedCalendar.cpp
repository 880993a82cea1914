// Template content behind the calendar screen and the prayer times: the fixed occasions of the
// solar year (official holidays are marked) and the capitals of the provinces with their position.
#include "db/SchemaParts.h"

namespace tavo::db::schema {

std::vector<SeedRow> calendarSeedRows()
{
    struct Occasion {
        const char16_t *date;   // "mm/dd"
        const char16_t *text;
    };
    static const Occasion occasions[] = {
        {u"01/01", u"جشن نوروز - آغاز سال نو (تعطيل)"},
        {u"01/02", u"عيد نوروز (تعطيل)"},
        {u"01/03", u"عيد نوروز (تعطيل)"},
        {u"01/04", u"عيد نوروز (تعطيل)"},
        {u"01/12", u"روز جمهوري اسلامي ايران (تعطيل)"},
        {u"01/13", u"روز طبيعت (تعطيل)"},
        {u"01/25", u"روز بزرگداشت عطار نيشابوري"},
        {u"01/29", u"روز ارتش جمهوري اسلامي ايران"},
        {u"02/01", u"روز بزرگداشت سعدي"},
        {u"02/10", u"روز ملي خليج فارس"},
        {u"02/12", u"روز معلم"},
        {u"02/25", u"روز بزرگداشت فردوسي و پاسداشت زبان فارسي"},
        {u"02/28", u"روز بزرگداشت حکيم عمر خيام"},
        {u"03/03", u"سالروز آزادسازي خرمشهر"},
        {u"03/14", u"رحلت حضرت امام خميني (ره) (تعطيل)"},
        {u"03/15", u"قيام 15 خرداد (تعطيل)"},
        {u"04/07", u"روز قوه قضاييه"},
        {u"05/14", u"سالروز صدور فرمان مشروطيت"},
        {u"05/17", u"روز خبرنگار"},
        {u"06/01", u"روز بزرگداشت ابوعلي سينا و روز پزشک"},
        {u"07/08", u"روز بزرگداشت مولوي"},
        {u"07/20", u"روز بزرگداشت حافظ"},
        {u"08/13", u"روز دانش آموز"},
        {u"09/16", u"روز دانشجو"},
        {u"09/30", u"شب يلدا"},
        {u"11/12", u"بازگشت حضرت امام خميني (ره) به ايران"},
        {u"11/19", u"روز نيروي هوايي"},
        {u"11/22", u"پيروزي انقلاب اسلامي ايران (تعطيل)"},
        {u"12/05", u"روز بزرگداشت خواجه نصيرالدين طوسي و روز مهندس"},
        {u"12/15", u"روز درختکاري"},
        {u"12/29", u"روز ملي شدن صنعت نفت ايران (تعطيل)"},
    };
    std::vector<SeedRow> rows;
    for (const Occasion &o : occasions) {
        rows.push_back({QStringLiteral("tbl_Shamsi"),
                        {{QStringLiteral("Date"), QString::fromUtf16(o.date)},
                         {QStringLiteral("Des"), QString::fromUtf16(o.text)}}});
    }
    return rows;
}

std::vector<SeedRow> citySeedRows()
{
    struct City {
        const char16_t *name;
        double longitude;   // degrees east
        double latitude;    // degrees north
    };
    // Tehran first, the other capitals in alphabetical order.
    static const City cities[] = {
        {u"تهران", 51.39, 35.69},     {u"اراک", 49.69, 34.09},       {u"اردبيل", 48.30, 38.25},
        {u"اروميه", 45.07, 37.55},    {u"اصفهان", 51.67, 32.65},     {u"اهواز", 48.67, 31.32},
        {u"ايلام", 46.42, 33.64},     {u"بجنورد", 57.33, 37.47},     {u"بندرعباس", 56.27, 27.18},
        {u"بوشهر", 50.83, 28.97},     {u"بيرجند", 59.22, 32.87},     {u"تبريز", 46.30, 38.07},
        {u"خرم آباد", 48.36, 33.49},  {u"رشت", 49.58, 37.28},        {u"زاهدان", 60.86, 29.49},
        {u"زنجان", 48.48, 36.67},     {u"ساري", 53.06, 36.56},       {u"سمنان", 53.39, 35.58},
        {u"سنندج", 47.00, 35.31},     {u"شهرکرد", 50.86, 32.33},     {u"شيراز", 52.54, 29.61},
        {u"قزوين", 50.00, 36.27},     {u"قم", 50.88, 34.64},         {u"کرج", 50.98, 35.83},
        {u"کرمان", 57.08, 30.28},     {u"کرمانشاه", 47.07, 34.31},   {u"گرگان", 54.43, 36.84},
        {u"مشهد", 59.61, 36.30},      {u"همدان", 48.51, 34.80},      {u"ياسوج", 51.59, 30.67},
        {u"يزد", 54.37, 31.90},
    };
    std::vector<SeedRow> rows;
    for (const City &c : cities) {
        rows.push_back({QStringLiteral("tbl_City_Oghat"),
                        {{QStringLiteral("City"), QString::fromUtf16(c.name)},
                         {QStringLiteral("Tol"), c.longitude},
                         {QStringLiteral("Arz"), c.latitude}}});
    }
    return rows;
}

} // namespace tavo::db::schema
