#pragma once
// The state of a tab's background load: one load at a time, since the
// list's dataset belongs to the running task until its continuation; a
// showing that comes meanwhile is kept and served after it. While the load
// runs the tab's busy animation shows, and its grid is disabled, detached
// from the dataset and its updates suspended.
#include "busyindicator.h"
#include "grid.h"

#include <utility>

namespace vlm {

class SekmeYuklemesi {
 public:
  SekmeYuklemesi(Grid* grid, BusyIndicator* gif) : grid_(grid), gif_(gif) {}

  // Starts a load and returns true; while one runs, keeps the showing and
  // returns false.
  bool basla() {
    if (suruyor_) {
      bekleyenGosterim_ = true;
      return false;
    }
    suruyor_ = true;
    if (gif_) gif_->setVisible(true);
    grid_->setEnabled(false);
    grid_->detach();
    grid_->beginUpdate();
    return true;
  }
  // The load is over: the grid takes its dataset again and is enabled, the
  // animation hidden.
  void bitir() {
    grid_->attach();
    grid_->endUpdate();
    grid_->setEnabled(true);
    if (gif_) gif_->setVisible(false);
    suruyor_ = false;
  }
  // Whether a showing came during the load (told once).
  bool bekleyenGosterimAl() { return std::exchange(bekleyenGosterim_, false); }
  bool suruyor() const { return suruyor_; }

 private:
  Grid* grid_;
  BusyIndicator* gif_;
  bool suruyor_ = false;
  bool bekleyenGosterim_ = false;
};

}  // namespace vlm
