// The four members of the high-school relay family.
#include "koukou_races/koukou_relay.h"

namespace {
// Adapts ekidenkoukou_prediction to the int-taking prediction slot of a relay description; the int
// argument is ignored.
void national_prediction(int) { ekidenkoukou_prediction(); }
// The same adapter for the spring relay: the int argument is dropped and ekidenima_prediction
// runs.
void spring_prediction(int) { ekidenima_prediction(); }
// The pass table shared by the three autumn relays. In each entry the last number equals the
// length of its brace list (3, 1, 2, 1), and the second numbers rise 0, 3, 4, 6.
constexpr koukou_entry_pass AUTUMN_PASSES[4] = {
    {9000, 0, {0, 2, 3}, 3}, {3000, 3, {1}, 1}, {5000, 4, {6, 5}, 2}, {3000, 6, {4}, 1}};
}  // namespace

const koukou_relay_desc koukou_relay_yosenkoukou = {
    "yosenkoukou", "ekidenkoukou", 0, KRELAY_YOSENKOUKOU, ACOURSE_OWN_MEET, 7, nullptr, 15,
    KAREA_PREFECTURE, KQUALIFY_PREFECTURAL, 10, 1, 10, 0, "", "", yosenkoukou_prediction,
    "last%d.dat", "last_gaiyou_koukougoto%d.dat", "last_gaiyou_todoufukengoto%d.dat", "last_kukantop10_kengoto%d.dat",
    "hikakukiroku%d.dat", "hikakukiroku_last%d.dat", "eikyou%d.dat", "rekidaiyuushou_todoufukengoto%d.dat",
    "data/meisei/yosenkoukou.txt", "/meisei/yosenkoukou.txtの読み込みに失敗",
    "%s予選%d区の走路を準備中です…  ", "%s予選結果概要を記録中です…  ", "%s予選VTR用ファイルを記録中です…  ",
    "高校駅伝%s予選 %d区 %d位 %3d分%02d秒 (%s %s) チームは%d位", "高校 駅伝%s予選  (%s %s)",
    "高校　高校駅伝都道府県予選", "高校駅伝の都道府県予選のエントリー選手選考のため走り込み中…",
    "data/kukansuu/ekidenkoukou/kukansuu.txtの読み込みに失敗", "data/hyoukousa/ekidenkoukou/%02d.txtの読み込みに失敗",
    "data/hyoukousa/ekidenkoukou/test%02d.txtの書き込みに失敗",
    {AUTUMN_PASSES[0], AUTUMN_PASSES[1], AUTUMN_PASSES[2], AUTUMN_PASSES[3]}, 4, 0, 0};

// The regional meet. Only schools whose in_tikutaikai is 1 enter, narrowed to one region when
// koukou_build_field gets a region of 0 or more. It alone ends with 1 where the other three end
// with 0.
const koukou_relay_desc koukou_relay_tikutaikai = {
    "tikutaikai", "ekidenkoukou", 2, KRELAY_TIKUTAIKAI, ACOURSE_OWN_MEET, 7, &koukou_rec::in_tikutaikai, 15,
    KAREA_REGION, KQUALIFY_REPRESENTATIVE, 6, 0, 10, 0, "", "", tikutaikai_prediction,
    "last%d.dat", "last_gaiyou_koukougoto%d.dat", "last_gaiyou_tikugoto%d.dat", "last_kukantop10_tikugoto%d.dat",
    "hikakukiroku%d.dat", "hikakukiroku_last%d.dat", "eikyou%d.dat", "rekidaiyuushou_tikugoto%d.dat",
    "data/meisei/tikutaikai.txt", "/meisei/tikutaikai.txtの読み込みに失敗",
    "%s地区大会%d区の走路を準備中です…  ", "%s地区結果概要を記録中です…  ", "%s地区大会VTR用ファイルを記録中です…  ",
    "駅伝%s地区大会 %d区 %d位 %3d分%02d秒 (%s %s) チームは%d位", "高校 駅伝%s地区大会  (%s %s)",
    "高校　駅伝地区大会", "高校駅伝地区大会のエントリー選手選考のため走り込み中…",
    "data/kukansuu/ekidenkoukou/kukansuu.txtの読み込みに失敗", "data/hyoukousa/ekidenkoukou/%02d.txtの読み込みに失敗",
    "data/hyoukousa/ekidenkoukou/test%02d.txtの書き込みに失敗",
    {AUTUMN_PASSES[0], AUTUMN_PASSES[1], AUTUMN_PASSES[2], AUTUMN_PASSES[3]}, 4, 0, 1};

// The national relay: schools flagged in_ekidenkoukou, the shared autumn passes, and
// national_prediction in the prediction slot.
const koukou_relay_desc koukou_relay_ekidenkoukou = {
    "ekidenkoukou", "ekidenkoukou", 1, KRELAY_EKIDENKOUKOU, ACOURSE_EKIDENKOUKOU, 7, &koukou_rec::in_ekidenkoukou, 15,
    KAREA_NATIONAL, KQUALIFY_TARGETS, 58, 0, 100, 58, "全国高校駅伝", "高校 全国高校駅伝  (%s %s)", national_prediction,
    "last.dat", "last_gaiyou_koukougoto%d.dat", "last_gaiyou_zenkoku.dat", "last_kukantop10_zenkoku.dat",
    "hikakukiroku.dat", "hikakukiroku_last.dat", "eikyou.dat", "rekidaiyuushou.dat",
    "data/meisei/ekidenkoukou.txt", "/meisei/ekidenkoukou.txtの読み込みに失敗",
    "全国高校駅伝%d区の走路を準備中です…  ", "全国高校駅伝 結果概要を記録中です…  ", "全国高校駅伝VTR用ファイルを記録中です…  ",
    "全国高校駅伝 %d区 %d位 %3d分%02d秒 (%s %s) チームは%d位", "高校 全国高校駅伝  (%s %s)",
    "高校　全国高校駅伝(年末駅伝)", "全国高校駅伝のエントリー選手選考のため走り込み中…",
    "data/kukansuu/ekidenkoukou/kukansuu.txtの読み込みに失敗", "data/hyoukousa/ekidenkoukou/%02d.txtの読み込みに失敗",
    "data/hyoukousa/ekidenkoukou/test%02d.txtの書き込みに失敗",
    {AUTUMN_PASSES[0], AUTUMN_PASSES[1], AUTUMN_PASSES[2], AUTUMN_PASSES[3]}, 4, 0, 0};

// The spring relay differs from the autumn three in its 6 where they have 7, its ekidenima data
// paths, and its own two-entry pass table. The count after each pass table matches the entries
// given: 2 here, 4 for the others.
const koukou_relay_desc koukou_relay_ekidenima = {
    "ekidenima", "ekidenima", 3, KRELAY_EKIDENIMA, ACOURSE_EKIDENIMA, 6, &koukou_rec::in_ekidenima, 15,
    KAREA_NATIONAL, KQUALIFY_NONE, 150, 0, 10, 20, "居間駅伝", "高校 居間駅伝(上位20校)  (%s %s)", spring_prediction,
    "last.dat", "last_gaiyou_koukougoto%d.dat", "last_gaiyou_zenkoku.dat", "last_kukantop10_zenkoku.dat",
    "hikakukiroku.dat", "hikakukiroku_last.dat", "eikyou.dat", "rekidaiyuushou.dat",
    "data/meisei/ekidenima.txt", "/meisei/ekidenima.txtの読み込みに失敗",
    "居間駅伝%d区の走路を準備中です…  ", "居間駅伝 結果概要を記録中です…  ", "春の高校居間駅伝VTR用ファイルを記録中です…  ",
    "居間駅伝 %d区 %d位 %3d分%02d秒 (%s %s) チームは%d位", "高校 居間駅伝  (%s %s)",
    "高校　春の高校居間駅伝", "居間駅伝のエントリー選手選考のため走り込み中…",
    "data/kukansuu/ekidenima/kukansuu.txtの読み込みに失敗", "data/hyoukousa/ekidenima/%02d.txtの読み込みに失敗",
    "data/hyoukousa/ekidenima/test%02d.txtの書き込みに失敗",
    {{8000, 0, {1, 3, 2, 0}, 4}, {5200, 4, {4, 5}, 2}}, 2, 1, 0};
