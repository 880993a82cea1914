#pragma once
// Whole amounts (rials) written out in Persian words, by groups of three digits with fixed word
// tables. Every non-empty result ends with one blank.
#include "util/Money.h"

#include <QString>

namespace modHorof {

// The largest amount that can be written in words: 999,999,999,999.
inline constexpr qint64 LargestAmount = 999'999'999'999;

// 0 -> "صفر "; 1 .. 999,999,999,999 -> the words (a fraction is dropped); larger -> outOfRangeText();
// negative, NaN or a fraction below 1 -> empty.
QString amountInWords(double x);

// 0 .. 999 -> the words, empty for 0 (and for anything outside the range).
QString threeDigitsInWords(int n);

// The amount in words followed by the currency word, e.g. "يك هزار " + "ريال". The out-of-range
// text and an empty result are returned alone.
QString amountInWordsWithUnit(double x, const QString &unitWord);

// An amount as it is shown (Money::format()) in words: the whole rials, then a fraction of a rial
// where the amount has one ("شصت و چهار و نه دهم "), so the words always say the figure shown.
// Out of range and negative amounts as amountInWords().
QString moneyInWords(Money amount);
// The same followed by the currency word, as amountInWordsWithUnit().
QString moneyInWordsWithUnit(Money amount, const QString &unitWord);

// "عدد وارد شده خارج از محدوده مي باشد ": the text for amounts of a trillion or more.
QString outOfRangeText();

} // namespace modHorof
