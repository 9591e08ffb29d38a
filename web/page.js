// The page around the game: the loading screen and its progress bar, the message shown when the game
// cannot run, the guards that keep the page still under a finger, and the service worker that lets
// the game start offline after the first visit.
//
// The game's side of the contract is written down in src/platform/host/web_page.h. From here:
//   Module.onFirstFrame() and the window event "tilerush-first-frame": the loading screen goes away
//   tilerushFatal(message)   the game cannot go on (a damaged data file, ...): the message replaces
//                            the canvas, with a button to reload
//   Module.setStatus, Module.monitorRunDependencies   the data package's progress
//   Module.instantiateWasm   page.js fetches the engine itself to count its bytes as they arrive
//   Module.onAbort           a crash of the engine is shown as a problem too
//   ?autoplay=1              the bot plays the player (the desktop's --autoplay), for the figures
// And for the page's own tests (window.tilerushPage): state() is 'download', 'starting', 'running'
// or 'stopped' (a problem is shown); build() this build's hash; safeArea() the insets in CSS px;
// language() the page's language (the URL's ?lang= first, then the browser's).
(function () {
  'use strict';

  const params = new URLSearchParams(location.search);

  const TEXTS = {
    en: {
      loading: 'Loading', starting: 'Starting', problem: 'Something went wrong', reload: 'Reload',
      noWebgl: 'This browser cannot show the game',
      noWebglDetail: 'Tilerush draws with WebGL 2, which this browser has switched off or does not offer. ' +
        'Update the browser, switch on hardware acceleration in its settings, or try another browser.',
      download: 'The game could not be downloaded. Check the connection, then reload.',
      stopped: 'The game stopped unexpectedly.',
    },
    fr: {
      loading: 'Chargement', starting: 'Démarrage', problem: 'Un problème est survenu', reload: 'Recharger',
      noWebgl: 'Ce navigateur ne peut pas afficher le jeu',
      noWebglDetail: 'Tilerush dessine avec WebGL 2, que ce navigateur a désactivé ou ne propose pas. ' +
        'Mettez le navigateur à jour, activez l\'accélération matérielle dans ses réglages ou essayez un autre navigateur.',
      download: 'Le jeu n\'a pas pu être téléchargé. Vérifiez la connexion, puis rechargez.',
      stopped: 'Le jeu s\'est arrêté de façon inattendue.',
    },
    de: {
      loading: 'Wird geladen', starting: 'Wird gestartet', problem: 'Etwas ist schiefgelaufen', reload: 'Neu laden',
      noWebgl: 'Dieser Browser kann das Spiel nicht anzeigen',
      noWebglDetail: 'Tilerush zeichnet mit WebGL 2, das dieser Browser abgeschaltet hat oder nicht bietet. ' +
        'Aktualisiere den Browser, schalte in seinen Einstellungen die Hardwarebeschleunigung ein oder versuche einen anderen Browser.',
      download: 'Das Spiel konnte nicht geladen werden. Prüfe die Verbindung und lade dann neu.',
      stopped: 'Das Spiel wurde unerwartet beendet.',
    },
    es: {
      loading: 'Cargando', starting: 'Iniciando', problem: 'Algo salió mal', reload: 'Recargar',
      noWebgl: 'Este navegador no puede mostrar el juego',
      noWebglDetail: 'Tilerush dibuja con WebGL 2, que este navegador tiene desactivado o no ofrece. ' +
        'Actualiza el navegador, activa la aceleración por hardware en su configuración o prueba otro navegador.',
      download: 'No se pudo descargar el juego. Comprueba la conexión y recarga.',
      stopped: 'El juego se detuvo de forma inesperada.',
    },
    pt: {
      loading: 'Carregando', starting: 'Iniciando', problem: 'Algo deu errado', reload: 'Recarregar',
      noWebgl: 'Este navegador não consegue exibir o jogo',
      noWebglDetail: 'O Tilerush desenha com WebGL 2, que este navegador desativou ou não oferece. ' +
        'Atualize o navegador, ative a aceleração de hardware nas configurações ou experimente outro navegador.',
      download: 'Não foi possível baixar o jogo. Verifique a conexão e recarregue.',
      stopped: 'O jogo parou inesperadamente.',
    },
    ru: {
      loading: 'Загрузка', starting: 'Запуск', problem: 'Что-то пошло не так', reload: 'Перезагрузить',
      noWebgl: 'Этот браузер не может показать игру',
      noWebglDetail: 'Tilerush рисует с помощью WebGL 2, который в этом браузере отключён или недоступен. ' +
        'Обновите браузер, включите аппаратное ускорение в его настройках или попробуйте другой браузер.',
      download: 'Не удалось загрузить игру. Проверьте подключение и перезагрузите страницу.',
      stopped: 'Игра неожиданно остановилась.',
    },
    tr: {
      loading: 'Yükleniyor', starting: 'Başlatılıyor', problem: 'Bir şeyler ters gitti', reload: 'Yeniden yükle',
      noWebgl: 'Bu tarayıcı oyunu gösteremiyor',
      noWebglDetail: 'Tilerush, bu tarayıcının kapattığı ya da sunmadığı WebGL 2 ile çizer. ' +
        'Tarayıcıyı güncelleyin, ayarlarından donanım hızlandırmayı açın ya da başka bir tarayıcı deneyin.',
      download: 'Oyun indirilemedi. Bağlantıyı kontrol edip yeniden yükleyin.',
      stopped: 'Oyun beklenmedik şekilde durdu.',
    },
  };

  function pickLanguage() {
    const wanted = [params.get('lang')].concat(navigator.languages || [], navigator.language);
    for (const code of wanted) {
      const base = String(code || '').toLowerCase().split(/[-_]/)[0];
      if (TEXTS[base]) return base;
    }
    return 'en';
  }
  const lang = pickLanguage();
  const T = TEXTS[lang];
  document.documentElement.lang = lang;

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const loader = $('loader');
  const fill = $('loader-fill');
  const statusLine = $('loader-status');

  // ---- The page stays still under a finger: no scroll, zoom, selection, drag or long-press menu.
  const inText = (target) => target && target.closest && target.closest('#problem .detail');
  const prevent = (event) => event.preventDefault();
  document.addEventListener('contextmenu', prevent);
  document.addEventListener('dragstart', prevent);
  document.addEventListener('gesturestart', prevent); // Safari's pinch
  document.addEventListener('selectstart', (event) => { if (!inText(event.target)) event.preventDefault(); });
  document.addEventListener('touchmove', (event) => {
    if (event.touches.length > 1 || !inText(event.target)) event.preventDefault();
  }, { passive: false });
  document.addEventListener('wheel', (event) => { if (event.ctrlKey) event.preventDefault(); }, { passive: false });
  document.addEventListener('dblclick', prevent);

  // ---- The safe area (notches, rounded corners, the home bar), in CSS pixels.
  const probe = $('safe-probe');
  function safeArea() {
    const style = getComputedStyle(probe);
    const px = (value) => Math.max(0, parseFloat(value) || 0);
    return {
      top: px(style.paddingTop), right: px(style.paddingRight),
      bottom: px(style.paddingBottom), left: px(style.paddingLeft),
    };
  }

  // ---- The build this page belongs to: its hash and the sizes of its files (written by the build).
  let build = { hash: 'dev', files: {} };
  try {
    const info = $('build-info');
    if (info) build = Object.assign(build, JSON.parse(info.textContent));
  } catch (e) { /* a page without its build's figures still loads, with a rougher bar */ }

  // ---- Progress: the bytes of the engine (wasm) and of the data package, then the start.
  const engineTemplate = $('engine-script');
  const engineSrc = (() => {
    const match = /src="([^"]+\.js)"/.exec(engineTemplate ? engineTemplate.innerHTML : '');
    return match ? match[1] : 'index.js';
  })();
  const wasmName = engineSrc.replace(/\.js$/, '.wasm');
  const dataName = engineSrc.replace(/\.js$/, '.data');
  const parts = {
    wasm: { loaded: 0, total: build.files[wasmName] || 0 },
    data: { loaded: 0, total: build.files[dataName] || 0 },
  };
  let stage = 'download';   // download, starting, running, stopped
  let shown = 0;

  function showProgress() {
    let fraction;
    if (stage === 'download') {
      const total = parts.wasm.total + parts.data.total;
      const loaded = Math.min(parts.wasm.loaded, parts.wasm.total || Infinity) +
        Math.min(parts.data.loaded, parts.data.total || Infinity);
      fraction = total > 0 ? 0.9 * loaded / total : 0;
    } else {
      fraction = stage === 'starting' ? 0.95 : 1;
    }
    shown = Math.max(shown, Math.min(1, fraction)); // the bar never goes back
    const percent = Math.round(shown * 100);
    fill.style.width = percent + '%';
    loader.setAttribute('aria-valuenow', String(percent));
    const label = stage === 'download' ? T.loading : T.starting;
    statusLine.textContent = stage === 'download' && percent > 0 ? label + ' ' + percent + '%' : label + '…';
  }

  function setStage(next) {
    if (stage === 'stopped' || stage === 'running') return;
    stage = next;
    showProgress();
  }

  // ---- The message shown instead of the game.
  function problem(title, detail, canReload) {
    if (stage === 'stopped') return;
    stage = 'stopped';
    $('problem-title').textContent = title;
    $('problem-detail').textContent = detail || '';
    $('problem-detail').hidden = !detail;
    const button = $('problem-reload');
    button.textContent = T.reload;
    button.hidden = canReload === false;
    button.onclick = () => location.reload();
    loader.hidden = true;
    canvas.style.visibility = 'hidden';
    $('problem').hidden = false;
    try { if (window.Module && Module.pauseMainLoop) Module.pauseMainLoop(); } catch (e) { /* gone already */ }
  }

  function firstFrame() {
    if (stage === 'stopped' || stage === 'running') return;
    stage = 'running';
    showProgress();
    loader.classList.add('done');
    setTimeout(() => { loader.hidden = true; }, 300);
    canvas.focus({ preventScroll: true });
    registerServiceWorker();
    if (matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches &&
        navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().catch(() => {});
    }
  }

  // The game's message, with the log's errors it sums up (src/platform/host/web_page.cpp).
  function fatal(message) {
    problem(T.problem, String(message || '').trim(), true);
  }

  window.tilerushPage = {
    firstFrame, fatal, safeArea, language: () => lang, state: () => stage, build: () => build.hash,
  };

  // ---- After the first visit the game starts offline: the worker keeps this build's files.
  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext || build.hash === 'dev') return;
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
      // A page served by the worker asks the host for a newer build soon after the start (the
      // browser's own check at the navigation may come much later), then every half hour of play;
      // offline, the question simply fails and the cached build plays on.
      const ask = () => registration.update().catch(() => {});
      if (registration.active) setTimeout(ask, 3000);
      setInterval(ask, 30 * 60 * 1000);
    }, (e) => {
      console.warn('Tilerush: no offline start (' + e.message + ')');
    });
  }

  // ---- The engine.
  function hasWebGL2() {
    try {
      const gl = document.createElement('canvas').getContext('webgl2');
      if (!gl) return false;
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  // Fetches the wasm counting its bytes, and hands the browser a stream it compiles as it arrives.
  function instantiateWasm(imports, receive) {
    fetch(wasmName, { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error(wasmName + ': HTTP ' + response.status);
      const length = Number(response.headers.get('Content-Length')) || 0;
      if (!parts.wasm.total && !response.headers.get('Content-Encoding')) parts.wasm.total = length;
      if (!response.body || !window.ReadableStream) return response.arrayBuffer().then((bytes) => {
        parts.wasm.loaded = bytes.byteLength;
        showProgress();
        return WebAssembly.instantiate(bytes, imports);
      });
      const reader = response.body.getReader();
      const counted = new ReadableStream({
        pull(controller) {
          return reader.read().then(({ done, value }) => {
            if (done) { controller.close(); return; }
            parts.wasm.loaded += value.byteLength;
            showProgress();
            controller.enqueue(value);
          });
        },
        cancel(reason) { return reader.cancel(reason); },
      });
      return WebAssembly.instantiateStreaming(
        new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
    }).then((result) => {
      receive(result.instance, result.module); // the start waits for the data too (run dependencies)
    }).catch((error) => {
      problem(T.problem, T.download + '\n\n' + (error && error.message ? error.message : String(error)), true);
    });
    return {};
  }

  const Module = window.Module = window.Module || {};
  Object.assign(Module, {
    canvas,
    instantiateWasm,
    setStatus(text) {
      const match = /^Downloading data\.\.\. \((\d+)\/(\d+)\)/.exec(text || '');
      if (match) {
        parts.data.loaded = Number(match[1]);
        if (!build.files[dataName]) parts.data.total = Number(match[2]);
        showProgress();
      } else if (/^Downloading data/.test(text || '') && !parts.data.total) {
        parts.data.total = 1; // a package of unknown size: counted once it is there
      }
    },
    monitorRunDependencies(left) {
      // The count also reaches 0 between the engine's compile and the data package's start.
      const dataDone = !parts.data.total || parts.data.loaded >= parts.data.total;
      if (left === 0 && stage === 'download' && dataDone) setStage('starting');
    },
    onFirstFrame: firstFrame,
    onAbort(what) {
      problem(T.problem, T.stopped + (what ? '\n\n' + what : ''), true);
    },
  });
  window.addEventListener('tilerush-first-frame', firstFrame);
  window.tilerushFatal = fatal;
  // Flags for the game, read as its command line (the game's own pre-js adds ?lang= and ?fakeAds=).
  Module.arguments = Module.arguments || [];
  // ?autoplay=1: the bot plays the player in the page's window, as `--autoplay --window WxH` does on
  // the desktop (the window then follows the page's size).
  if (params.get('autoplay') === '1') {
    Module.arguments.push('--autoplay', '--window', `${Math.max(1, innerWidth)}x${Math.max(1, innerHeight)}`);
  }

  // Before the first frame an uncaught error leaves nothing to play: say what happened.
  window.addEventListener('error', (event) => {
    if (stage === 'download' || stage === 'starting') {
      problem(T.problem, (stage === 'download' ? T.download : T.stopped) + '\n\n' + (event.message || ''), true);
    }
  });

  showProgress();
  if (!hasWebGL2()) {
    problem(T.noWebgl, T.noWebglDetail, false);
    return;
  }
  // The script tag inside the template is inert; a fresh copy of it loads and runs.
  const holder = document.createElement('div');
  holder.innerHTML = engineTemplate.innerHTML;
  const original = holder.querySelector('script');
  if (original) {
    const script = document.createElement('script');
    if (original.src) script.src = original.getAttribute('src');
    else script.textContent = original.textContent;
    script.async = true;
    script.onerror = () => problem(T.problem, T.download + '\n\n' + engineSrc, true);
    document.body.appendChild(script);
  }
})();
