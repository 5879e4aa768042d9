// How large the page shows the editor's 640 x 480 screen: the largest
// scale that fits the room the viewport leaves it. A whole number of
// device pixels per screen pixel keeps every pixel the same size, so it is
// kept while it fills at least 80 % of what would fit; below that (a
// phone, a tablet, a window between two factors) the screen is scaled to
// fit, crisply (the canvas is pixelated: nearest neighbour). The room is
// what the viewport leaves beside the panel, or above it where the page's
// style puts the panel below (a narrow screen), less the title and the
// song's controls; the screen's area, and the exit lines shown in place of
// the screen, take the canvas's size, so the panel does not move when one
// replaces the other.
'use strict';

(function (exports) {
  const kWidth = 640;
  const kHeight = 480;
  // The least share of the fitting size a whole factor must reach.
  const kWholeShare = 0.8;
  // Scales are steps of 1/160: the canvas is then a whole number of device
  // pixels on both sides (640 / 160 = 4, 480 / 160 = 3).
  const kSteps = 160;

  // Device pixels per screen pixel for a room of roomWidth x roomHeight CSS
  // pixels at the given device pixel ratio.
  function CanvasScale(roomWidth, roomHeight, ratio) {
    const fitting = Math.min(roomWidth * ratio / kWidth, roomHeight * ratio / kHeight);
    const whole = Math.floor(fitting);
    if (whole >= 1 && whole >= kWholeShare * fitting) return whole;
    return Math.max(1, Math.floor(fitting * kSteps)) / kSteps;
  }

  function OuterHeight(element) {
    if (element.hidden) return 0;
    const style = getComputedStyle(element);
    return element.offsetHeight + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
  }

  // The room for the canvas on the page as it is laid out now.
  function Room({ main, panel, above, below }) {
    const viewport = document.documentElement;
    const style = getComputedStyle(main);
    const besidePanel = !style.flexDirection.startsWith('column');
    const across = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const down = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    const panelWidth = besidePanel ? panel.offsetWidth + (parseFloat(style.columnGap) || 0) : 0;
    return {
      width: viewport.clientWidth - across - panelWidth,
      height: viewport.clientHeight - down - above.reduce((sum, element) => sum + OuterHeight(element), 0) -
        below.reduce((sum, element) => sum + OuterHeight(element), 0),
    };
  }

  // Sizes the canvas, its area and the box shown in its place; returns the
  // scale in device pixels.
  function FitCanvas(parts) {
    const ratio = window.devicePixelRatio || 1;
    const room = Room(parts);
    const scale = CanvasScale(room.width, room.height, ratio);
    const width = kWidth * scale / ratio;
    const height = kHeight * scale / ratio;
    parts.canvas.style.width = width + 'px';
    parts.canvas.style.height = height + 'px';
    parts.area.style.width = width + 'px';
    parts.stand.style.minHeight = height + 'px';
    return scale;
  }

  exports.CanvasScale = CanvasScale;
  exports.FitCanvas = FitCanvas;
})(typeof module === 'object' && module.exports ? module.exports : (window.klangformerCanvasFit = {}));
