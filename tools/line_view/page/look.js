// The line view's look, shared by its parts: the panels' places (top and
// height in the picture's units), the left margin the names stand in, and
// each kind's colour.
'use strict';
const Look = (() => {
  const kColour = { station: '#1f4e9c', signal: '#c62828', slowdown: '#ef6c00', tunnel: '#5d4037', curve: '#6a1b9a', sign: '#666', board: '#222', line: '#00695c', run: '#d81b60' };
  const kSeverity = { error: { rank: 0, colour: '#b71c1c' }, warning: { rank: 1, colour: '#e0a000' }, note: { rank: 2, colour: '#888' } };
  // The km axis and the diagnostics row stand right under the plan, so that
  // they are in view with the top of the picture on a laptop's screen.
  const kPanels = { plan: [8, 200], axis: [216, 24], diagnostics: [246, 22], gradient: [292, 64], speed: [378, 64], adhesion: [464, 64], boards: [550, 90], objects: [662, 360] };
  return { kSvg: 'http://www.w3.org/2000/svg', kLeft: 90, kLineHeight: 1.2, kColour, kSeverity, kPanels };
})();
