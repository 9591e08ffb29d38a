// Runs before the game's runtime starts (emcc --pre-js): the page's URL parameters
// become the program's own flags, so the browser build reads them exactly as the
// desktop reads its command line.
//
//   ?lang=fr      --lang fr     plays in that language instead of the browser's
//   ?fakeAds=1    --fake-ads    placeholder interstitials and rewarded videos
//
// Any other parameter is left alone (the page may use its own).
Module['arguments'] = Module['arguments'] || [];
(function () {
  if (typeof location === 'undefined' || typeof URLSearchParams === 'undefined') return;
  var params = new URLSearchParams(location.search);
  var lang = params.get('lang');
  if (lang) Module['arguments'].push('--lang', lang);
  var ads = params.get('fakeAds');
  if (ads === '1' || ads === 'true') Module['arguments'].push('--fake-ads');
})();
