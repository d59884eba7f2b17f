// TRDFlagScope: sets a flag for the life of a scope and clears it however
// the scope is left (also when an exception passes). The view's re-entry
// guards use it.
#pragma once

namespace richdoc {

class TRDFlagScope {
 public:
  explicit TRDFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~TRDFlagScope() { flag_ = false; }
  TRDFlagScope(const TRDFlagScope&) = delete;
  TRDFlagScope& operator=(const TRDFlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace richdoc
