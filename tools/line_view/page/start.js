// The page's start: the line view of the data the page carries.
'use strict';
window.lineView = LineView(JSON.parse(document.getElementById('line-data').textContent));
