// The card's counters through OpenGL queries: pipeline statistics where the
// context has them (ARB_pipeline_statistics_query, core in 4.6), samples
// passed everywhere.

#include "platform/card_count.h"

#include <epoxy/gl.h>
#include <time.h>

#include "platform/device3d.h"
#include "platform/draw_record.h"
#include "platform/kit.h"
#include "platform/src/kit_internal.h"

namespace {

// The statistics asked for, in the order of CardCounts.
const GLenum kStatistics[3] = {GL_VERTEX_SHADER_INVOCATIONS_ARB, GL_FRAGMENT_SHADER_INVOCATIONS_ARB,
                               GL_CLIPPING_OUTPUT_PRIMITIVES_ARB};

struct CardCountState {
  bool running = false;
  bool statistics = false;
  GLuint queries[4] = {0, 0, 0, 0};  // the statistics, then samples passed
  double started = 0;
  int64_t drawCalls = 0;
};

CardCountState gCount;

double WallSeconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int64_t DrawCallsNow() { return DeviceStatsGet().drawCalls + DrawStatsGet().drawCalls; }

void Settle() {
  Graphics2DFlushInternal();
  glFinish();
}

}  // namespace

bool CardCountHasStatistics() {
  return Kit().hasGl &&
         (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query"));
}

void CardCountBegin() {
  if (!Kit().hasGl) return;
  if (gCount.running) CardCountEnd();
  // Fresh names each count: a context made again since would not know older ones.
  glGenQueries(4, gCount.queries);
  gCount.statistics = CardCountHasStatistics();
  Settle();
  if (gCount.statistics) {
    for (int i = 0; i < 3; i++) glBeginQuery(kStatistics[i], gCount.queries[i]);
  }
  glBeginQuery(GL_SAMPLES_PASSED, gCount.queries[3]);
  gCount.drawCalls = DrawCallsNow();
  gCount.running = true;
  gCount.started = WallSeconds();
}

CardCounts CardCountEnd() {
  CardCounts c;
  if (!Kit().hasGl || !gCount.running) return c;
  Settle();
  c.ms = (WallSeconds() - gCount.started) * 1000.0;
  if (gCount.statistics) {
    for (int i = 0; i < 3; i++) glEndQuery(kStatistics[i]);
  }
  glEndQuery(GL_SAMPLES_PASSED);
  gCount.running = false;
  GLuint64 v[4] = {0, 0, 0, 0};
  for (int i = gCount.statistics ? 0 : 3; i < 4; i++)
    glGetQueryObjectui64v(gCount.queries[i], GL_QUERY_RESULT, &v[i]);
  c.vertices = static_cast<int64_t>(v[0]);
  c.fragments = static_cast<int64_t>(v[1]);
  c.primitives = static_cast<int64_t>(v[2]);
  c.samples = static_cast<int64_t>(v[3]);
  glDeleteQueries(4, gCount.queries);
  c.drawCalls = DrawCallsNow() - gCount.drawCalls;
  return c;
}
