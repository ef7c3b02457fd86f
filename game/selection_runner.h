// The computer's choice run by a SearchRunner: the request is the
// selection's input and the build of the fast search to run it with, the
// refreshes are the analysis panel's figures at each new best root move,
// the result is the selection's.
#pragma once

#include <memory>

#include "engine/fast_search.h"
#include "engine/selection.h"
#include "game/search_runner.h"

namespace virelle {

struct SelectionRequest {
  SelectionInput input{};
  FastSearchBuild build = BestFastSearchBuild();
};

class SelectionWork {
 public:
  using Request = SelectionRequest;
  using Refresh = PanelFigures;
  using Result = SelectionResult;
  static constexpr int RefreshCapacity = virelle::RefreshCapacity;

  // `threads`: how many the selection runs on (0: SearchThreads).
  explicit SelectionWork(int threads) {
    context_.threads = threads;
    context_.sink = &sink_;
  }

  SelectionResult Run(const SelectionRequest& request, RefreshOut<SelectionWork>& out) {
    sink_.out = &out;
    context_.build = request.build;
    const SelectionResult result = SelectMove(request.input, context_);
    sink_.out = nullptr;
    return result;
  }
  void Stop() { context_.Stop(); }
  void Rearm() { context_.shared.stop.store(false); }

 private:
  // Each new best root move, on the runner's thread, goes out at once.
  struct Sink final : RefreshSink {
    RefreshOut<SelectionWork>* out = nullptr;
    void Refresh(const PanelFigures& figures) override { (*out)(figures); }
  };
  Sink sink_;
  SelectionContext context_;
};

using SelectionRunner = SearchRunner<SelectionWork>;

inline std::unique_ptr<SelectionRunner> MakeSelectionRunner(SearchPriority priority, int threads) {
  return std::make_unique<SelectionRunner>(priority, std::make_unique<SelectionWork>(threads));
}

}  // namespace virelle
