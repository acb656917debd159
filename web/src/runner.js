// Runs the machine in slices so that the page never freezes: each slice is a
// few milliseconds of instructions, then the page paints and takes input, and
// Stop ends the run at the next slice. The animated run is slices of one
// instruction at the chosen speed.
const RunStop = { halt: 0, stepBound: 1, breakpoint: 2, targetCell: 3, watchpoint: 4 };
const sliceMilliseconds = 8;

export function createRunner(session, { onSlice, onEnd }) {
  let running = null;  // { stopped, animated, steps }
  let sliceSteps = 20000;
  let timer = null;  // the next slice, waiting

  const finish = (report, why) => {
    const run = running;
    running = null;
    onEnd({ ...report, steps: run.steps, why });
  };

  const slice = (first, start) => {
    const run = running;
    if (run.stopped) return finish({ stop: RunStop.stepBound, cell: 0, writer: 0 }, 'stopped');
    const began = performance.now();
    const count = run.animated ? 1 : sliceSteps;
    const report = first ? start(count) : session.continueRun(count);
    run.steps += report.steps;
    if (!run.animated) {
      const spent = performance.now() - began;
      // Aim at sliceMilliseconds a slice whatever the speed of the machine.
      if (report.stop === RunStop.stepBound) {
        sliceSteps = Math.max(1000, Math.min(5e6, Math.round(sliceSteps * sliceMilliseconds / Math.max(spent, 0.5))));
      }
    }
    onSlice(run);
    if (report.stop !== RunStop.stepBound) return finish(report, 'ended');
    timer = setTimeout(() => {
      timer = null;
      slice(false, start);
    }, run.animated ? 1000 / run.speed() : 0);
  };

  return {
    isRunning: () => running !== null,
    isAnimated: () => running?.animated ?? false,
    // start(count) begins the run (Run or RunUntil) with its first slice.
    start(start, { animated = false, speed = () => 10 } = {}) {
      if (running) return;
      running = { stopped: false, animated, speed, steps: 0 };
      slice(true, start);
    },
    // Ends the run now when it waits for its next slice, else after the slice.
    stop() {
      if (!running) return;
      running.stopped = true;
      if (timer !== null) {
        clearTimeout(timer);
        timer = null;
        finish({ stop: RunStop.stepBound, cell: 0, writer: 0 }, 'stopped');
      }
    },
  };
}

export { RunStop };
