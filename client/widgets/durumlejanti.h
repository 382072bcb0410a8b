#pragma once
// The legend of the stock-state pictures: "Durum Açıklaması:    " and the
// six states with their captions, in a row.
class QHBoxLayout;

namespace vlm {

// Adds the legend's labels to the row (the captions are named "lejant<n>"
// by their state code).
void DurumLejantiEkle(QHBoxLayout* satir);

}  // namespace vlm
