// The preview of a dense toolpath: a million logged moves of raster
// finishing passes around a bar, projected and thinned, then painted or
// written as SVG.

#include <benchmark/benchmark.h>

#include <cmath>

#include "preview/png.h"
#include "preview/projection.h"
#include "preview/raster.h"
#include "preview/svg.h"

namespace {

using namespace torvel;

// Passes along the bar, 0.05 mm apart, each of 0.1 mm steps over a
// wavy relief, with a rapid back between passes.
TMoveLog RasterLog(std::size_t moves) {
  TMoveLog log;
  const int stepsPerPass = 1000;
  std::size_t i = 0;
  // Each pass is one rapid plus up to 1000 feed steps, so 1001 moves; a million moves end after
  // 999 full passes and the rapid of pass index 999, and the size checks stop mid-pass at the
  // exact count.
  for (int pass = 0; log.size() < moves; ++pass) {
    const float angle = pass * 0.05f;
    log.push_back({0.0f, angle, 25.0f, TMoveKind::mkRapid});
    for (int s = 1; s <= stepsPerPass && log.size() < moves; ++s, ++i) {
      const float x = s * 0.1f;
      // The relief stays within 1.5 mm either way, so feed Z runs from 17.5 to 20.5, below the
      // rapid height of 25.
      const float relief = 1.5f * std::sin(x * 0.3f) * std::cos(angle * 0.2f);
      log.push_back({x, angle, 19.0f + relief, TMoveKind::mkFeed});
    }
  }
  return log;
}

TRunFigures Figures() {
  TRunFigures f;
  // The noted extremes cover the log: X from 0 to 100 (1000 steps of 0.1) and Z from 17.5 up to
  // the rapid height 25.
  f.x.Note(0.0);
  f.x.Note(100.0);
  f.z.Note(17.5);
  f.z.Note(25.0);
  f.surfaceRadius = 20.0;
  return f;
}

const TMoveLog& MillionMoves() {
  // Built once on first use and shared by every benchmark, so generating the log is never timed.
  static const TMoveLog log = RasterLog(1000000);
  return log;
}

void BM_BuildPicture(benchmark::State& st) {
  const TMoveLog& log = MillionMoves();
  TViewSetup setup;
  std::size_t points = 0;
  for (auto _ : st) {
    const TPicture picture = BuildPicture(log, Figures(), setup);
    // Only the last iteration's count is kept, to report how many points the picture holds for a
    // million moves.
    points = picture.PointCount();
    benchmark::DoNotOptimize(points);
  }
  st.counters["moves"] = static_cast<double>(log.size());
  st.counters["points_drawn"] = static_cast<double>(points);
  st.counters["log_MiB"] = static_cast<double>(log.size() * sizeof(TLoggedMove)) / 1048576.0;
}
BENCHMARK(BM_BuildPicture)->Unit(benchmark::kMillisecond);

void BM_PaintPicture(benchmark::State& st) {
  // The picture is built before the loop so that only painting is timed; the PNG and SVG
  // benchmarks below do the same for their stage.
  const TPicture picture = BuildPicture(MillionMoves(), Figures(), TViewSetup{});
  for (auto _ : st) benchmark::DoNotOptimize(PaintPicture(picture).rgb.data());
}
BENCHMARK(BM_PaintPicture)->Unit(benchmark::kMillisecond);

void BM_PngBytes(benchmark::State& st) {
  const TRaster raster = PaintPicture(BuildPicture(MillionMoves(), Figures(), TViewSetup{}));
  for (auto _ : st) benchmark::DoNotOptimize(PngBytes(raster).size());
}
BENCHMARK(BM_PngBytes)->Unit(benchmark::kMillisecond);

void BM_PictureSvg(benchmark::State& st) {
  const TPicture picture = BuildPicture(MillionMoves(), Figures(), TViewSetup{});
  std::size_t bytes = 0;
  for (auto _ : st) {
    bytes = PictureSvg(picture).size();
    benchmark::DoNotOptimize(bytes);
  }
  st.counters["svg_MiB"] = static_cast<double>(bytes) / 1048576.0;
}
BENCHMARK(BM_PictureSvg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
